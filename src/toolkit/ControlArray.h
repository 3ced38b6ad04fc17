#pragma once

#include "toolkit/Control.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace korvane {

// A control array seen without its element type: the page loader clears, counts and reorders
// arrays by their names.
class AnyControlArray {
  public:
    virtual ~AnyControlArray() = default;
    virtual Control* control(int index) const = 0;
    virtual bool load(int index) = 0;
    virtual bool unload(int index) = 0;
    virtual void unloadAll() = 0;
    virtual int count() const = 0;
    virtual std::vector<int> indices() const = 0;
};

// A control array. Element 0 is the template placed on the window; it is never unloaded. load(i)
// creates element i in the same container with element 0's design-time settings, hidden. Every
// element's events reach one handler per event, which receives the element's index, so a page's
// labels share one click handler. A missing element is a failure of the step that asks for it
// (nullptr or false), never a crash.
template <class T> class ControlArray : public AnyControlArray {
    static_assert(std::is_base_of_v<Control, T>, "control arrays hold controls");

  public:
    static constexpr int kMaxIndex = 32767;

    using IndexHandler = std::function<void(int Index)>;
    using MouseHandler = std::function<void(int Index, int Button, int Shift, float X, float Y)>;

    // element0 belongs to its container; the array only refers to it.
    explicit ControlArray(T* element0) : m_handlers(std::make_shared<Handlers>()) {
        if (element0 != nullptr) {
            element0->setIndex(0);
            m_elements[0] = element0;
            connect(*element0, 0);
        }
    }
    ~ControlArray() override { *m_handlers = Handlers(); }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    // The element, or nullptr when that index is not loaded.
    T* operator()(int index) const { return element(index); }
    T* element(int index) const {
        const auto found = m_elements.find(index);
        return found == m_elements.end() ? nullptr : found->second.data();
    }
    Control* control(int index) const override { return element(index); }
    bool isLoaded(int index) const { return element(index) != nullptr; }

    // Fails for index 0, an index outside 1..32767, an index already loaded, or without a
    // template.
    bool load(int index) override {
        T* templ = element(0);
        if (templ == nullptr || index < 1 || index > kMaxIndex || isLoaded(index)) return false;
        T* created = new T(templ->parentWidget());
        created->hide();
        created->copySettingsFrom(*templ);
        created->setIndex(int16_t(index));
        m_elements[index] = created;
        connect(*created, index);
        return true;
    }

    // Fails for element 0 and for an index that is not loaded. The index is free again at
    // once, even when the element's destruction waits for its running event.
    bool unload(int index) override {
        if (index == 0) return false;
        T* target = element(index);
        if (target == nullptr) return false;
        m_elements.erase(index);
        target->unloadControl();
        return true;
    }

    // Unloads every element but the template, as a page change does.
    void unloadAll() override {
        for (const int index : indices())
            unload(index);
    }

    // The number of loaded elements, element 0 included.
    int count() const override {
        int loaded = 0;
        for (const auto& entry : m_elements)
            loaded += entry.second.isNull() ? 0 : 1;
        return loaded;
    }
    int lowestIndex() const { return indices().empty() ? 0 : indices().front(); }
    int highestIndex() const { return indices().empty() ? 0 : indices().back(); }
    // The loaded indices in ascending order.
    std::vector<int> indices() const override {
        std::vector<int> result;
        for (const auto& entry : m_elements)
            if (!entry.second.isNull()) result.push_back(entry.first);
        return result;
    }

    void onClick(IndexHandler handler) { m_handlers->click = std::move(handler); }
    void onDblClick(IndexHandler handler) { m_handlers->dblClick = std::move(handler); }
    void onMouseDown(MouseHandler handler) { m_handlers->mouseDown = std::move(handler); }
    void onMouseMove(MouseHandler handler) { m_handlers->mouseMove = std::move(handler); }
    void onMouseUp(MouseHandler handler) { m_handlers->mouseUp = std::move(handler); }

  private:
    struct Handlers {
        IndexHandler click;
        IndexHandler dblClick;
        MouseHandler mouseDown;
        MouseHandler mouseMove;
        MouseHandler mouseUp;
    };

    // The element's events hold the handlers, not the array, so an event that outlives the
    // array finds empty handlers instead of a dangling array.
    void connect(T& control, int index) {
        const std::shared_ptr<Handlers> h = m_handlers;
        ControlEvents& events = control.events();
        events.Click = [h, index] {
            if (const auto handler = h->click) handler(index);
        };
        events.DblClick = [h, index] {
            if (const auto handler = h->dblClick) handler(index);
        };
        events.MouseDown = [h, index](int button, int shift, float x, float y) {
            if (const auto handler = h->mouseDown) handler(index, button, shift, x, y);
        };
        events.MouseMove = [h, index](int button, int shift, float x, float y) {
            if (const auto handler = h->mouseMove) handler(index, button, shift, x, y);
        };
        events.MouseUp = [h, index](int button, int shift, float x, float y) {
            if (const auto handler = h->mouseUp) handler(index, button, shift, x, y);
        };
    }

    std::shared_ptr<Handlers> m_handlers;
    std::map<int, QPointer<T>> m_elements;
};

} // namespace korvane
