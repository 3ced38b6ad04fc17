#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

// The user's input waits while the program is busy with work that lets events run (a page
// build), and reaches the program in order once it is done, as input waits in the window
// system's queue for a program that runs no events. What the work lets run meanwhile is
// everything else: paint, exposure, resizes, timers, and the window system's close request of a
// window, so the window repaints and a close ends the work at once. The input kept aside is
// what the window system hands a window from the mouse (press, release, double-click, move,
// wheel, the pointer entering and leaving) and the keyboard (keys, the menu key); a touch or a
// pen comes as the mouse events made of it. Once the work ends it is handed to its window
// again, one event after the other, from the event loop: the window gives each to what is under
// the pointer or has the focus then. Input that arrives while earlier input still waits waits
// behind it, so the order holds even when the input handed on starts new work. Input reaches a
// modal window (a message box asked for by the work) or a popup at once: it is what the user
// must answer.
//
// While the program waits for the user or for outside work (a copy and its progress, a
// download, a message box, a started program), input reaches every window at once, also when
// the wait lies inside work: the user can stop a copy that a page's opening actions started, or
// answer what the wait shows. Work that starts during such a wait (a click that changes the
// page) keeps the input made meanwhile waiting again, until that work ends. Input kept before
// the wait began stays kept until the work around the wait ends: it was made before the wait
// showed anything, for what that work finishes. The rest of a press kept (its release, a drag, a
// key's repeats) stays with it, so that a click is never split between two moments.
//
// The work may move the window or change its size (a page of another size and place). The
// pointer's input then reaches what stands under the screen point where it was made, once the
// work is done: the point on the window it carries is where that screen point lay on the window
// as it stood then. Input whose screen point the window no longer covers goes nowhere.
class DeferredInput : public QObject {
  private:
    // What an open scope does with input: work keeps it, a wait lets it pass, and the handing on
    // of a kept event keeps the input behind it.
    enum class Layer { Work, Wait, Handing };

    // A scope of one layer, open for its life; scopes of every layer nest, and the innermost
    // decides.
    template <Layer kLayer> class Opened {
      public:
        Opened();
        ~Opened();
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;

      private:
        QPointer<DeferredInput> m_owner;
    };

  public:
    // Input waits while a Scope lives: work that lets events run.
    using Scope = Opened<Layer::Work>;
    // Input passes at once while a UserWait lives: the program waits for the user or for work
    // outside it.
    using UserWait = Opened<Layer::Wait>;

    // Events of input that wait now.
    static std::size_t waiting();
    // At most this many events wait; moves of the pointer in a row are kept as the last one.
    static constexpr std::size_t kMaxWaiting = 65536;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Waiting {
        QPointer<QWindow> window;
        QEvent::Type type;
        // The buttons and keys held, for a move.
        qint64 held;
        // The number of the event among those kept.
        std::uint64_t serial;
        // Makes the event anew when it is handed on: the mouse's events share their point with
        // every later event of the device, so a copy kept would change with the pointer.
        std::function<std::unique_ptr<QEvent>()> make;
    };

    // A press kept whose release has not come yet: a button of the mouse or a key.
    struct Press {
        bool key;
        int code;
        std::size_t level;
        std::uint64_t serial;
    };

    explicit DeferredInput(QObject* application);
    // The one instance, made at first use; null without an application.
    static DeferredInput* instance();
    static bool answersAtOnce();
    void open(Layer layer);
    void close(Layer layer);
    std::size_t waitsOpen() const { return m_levels.size() - 1; }
    // Input kept at this level or above may be handed on now.
    std::size_t firstFreeLevel() const;
    // The level at which the event is kept, or nothing when it passes now.
    std::optional<std::size_t> keptAt(const QEvent& event) const;
    // The level of the kept press whose rest the event is.
    std::optional<std::size_t> pressContinued(const QEvent& event) const;
    void keep(QWindow& window, const QEvent& event, std::size_t level);
    void notePress(const QEvent& event, std::size_t level, std::uint64_t serial);
    void forgetPress(std::uint64_t serial);
    void scheduleDelivery();
    void deliver();
    // Places a pointer event made before its window moved at the window's point under the
    // event's screen point now; false when the event goes nowhere.
    bool placeUnderScreenPoint(const QWindow& window, std::unique_ptr<QEvent>& event);

    std::vector<Layer> m_layers;
    // Kept input by the number of waits open when it was kept: what was kept inside a wait may
    // be handed on before what was kept outside it.
    std::vector<std::deque<Waiting>> m_levels{1};
    std::size_t m_count = 0;
    std::uint64_t m_serial = 0;
    std::vector<Press> m_presses;
    // The buttons whose press was dropped: their release goes nowhere either.
    Qt::MouseButtons m_droppedButtons;
    QTimer m_delivery;
    // The event being handed on, which passes.
    const QEvent* m_handing = nullptr;
};

} // namespace korvane
