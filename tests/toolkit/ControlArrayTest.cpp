/*
 * Checks an array of controls cloned from a template, which is element 0 and a child of the form.
 * Loading adds a hidden copy under a chosen index, and handlers set once on the array receive the
 * index of the element that raised the event. Unloading takes an element out of the array and
 * hides it at once, but the object lives on until its deferred delete is delivered. The tests
 * therefore watch elements through QPointer and deliver those deletes themselves, which separates
 * what unloading does from what destruction does.
 */
#include "toolkit/ControlArray.h"
#include "toolkit/Label.h"

#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// No event loop runs here, and processEvents() leaves deferred deletes waiting, so objects given
// to deleteLater() go only when this is called.
void deliverDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs work when a key press reaches the widget it watches.
class KeyWatch : public QObject {
  public:
    explicit KeyWatch(std::function<void()> work) : m_work(std::move(work)) {}
    int keys = 0;

  protected:
    // A filter sees the key before the widget does, so the work runs while the delivery is still
    // under way. Returning the base result, false, lets the key go on to the widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            ++keys;
            m_work();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> m_work;
};

// Delivers the event directly, so the handlers have finished when this returns. A release reports
// no button as held, as Qt does, while a press reports its own. Shift is held on every event,
// which handlers see as a shift of 1.
void sendMouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::ShiftModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

class ControlArrayTest : public ::testing::Test {
  protected:
    // The array takes the template before its members are set, so a loaded element must show the
    // values the template has by the time of the load.
    ControlArrayTest() : templ(new Label(&form)), labels(templ) {
        templ->setName("Label1");
        templ->setCaption("template");
        templ->setBackStyle(0);
        templ->setForeColor(0xFF);
        templ->setFontSize(9.75f);
        templ->setTag("tag0");
        templ->Move(150, 300, 1500, 450);
        templ->setVisible(true);
    }

    // The form is declared first because the template is created on it. It is also destroyed last,
    // after the array, and deletes the labels still on it as its children.
    QWidget form;
    Label* templ;
    ControlArray<Label> labels;
};

TEST_F(ControlArrayTest, LoadCopiesTheTemplateHiddenAndCountsLoadedElements) {
    EXPECT_EQ(labels.count(), 1);
    ASSERT_TRUE(labels.load(3));
    Label* three = labels(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Index(), 3);
    EXPECT_EQ(three->Name(), "Label1");
    EXPECT_EQ(three->Caption(), "template");
    EXPECT_EQ(three->BackStyle(), 0);
    EXPECT_EQ(three->ForeColor(), 0xFF);
    EXPECT_FLOAT_EQ(three->FontSize(), 9.75f);
    EXPECT_EQ(three->Tag(), "tag0");
    EXPECT_FLOAT_EQ(three->Left(), 150);
    EXPECT_FLOAT_EQ(three->Width(), 1500);
    EXPECT_EQ(three->parentWidget(), &form);
    // The template was made visible, so visibility is the one member not copied; the caller shows
    // the element when it is ready.
    EXPECT_FALSE(three->Visible());

    // A gap: indices 1 and 2 are missing, and count is the number of loaded elements.
    EXPECT_EQ(labels.count(), 2);
    EXPECT_EQ(labels(1), nullptr);
    EXPECT_EQ(labels.highestIndex(), 3);
    EXPECT_EQ(labels.indices(), (std::vector<int>{0, 3}));
}

// What the template's shared members set on its widget (place, tip, pointer, enabled), a loaded
// element's widget has too, whether the template holds them at their defaults or not.
TEST_F(ControlArrayTest, LoadGivesTheElementsWidgetTheTemplatesSharedMembers) {
    struct Case {
        const char* what;
        std::function<void(Label&)> setTemplate;
    };
    // The first case matters because a new child widget starts at 100 by 30 pixels in Qt: a place
    // of all zeros has to be applied, not skipped as a default.
    const Case cases[] = {
        {"defaults", [](Label& t) { t.Move(0, 0, 0, 0); }},
        {"set",
         [](Label& t) {
             t.setToolTipText("tip");
             t.setMousePointer(2);
             t.setEnabledValue(false);
             t.Move(15, 30, 600, 90);
         }},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* first = new Label(&window);
        ControlArray<Label> array(first);
        c.setTemplate(*first);
        ASSERT_TRUE(array.load(1)) << c.what;
        const Label& loaded = *array(1);
        EXPECT_EQ(loaded.geometry(), first->geometry()) << c.what;
        EXPECT_EQ(loaded.toolTip(), first->toolTip()) << c.what;
        EXPECT_EQ(loaded.ToolTipText(), first->ToolTipText()) << c.what;
        // The shape alone cannot tell a pointer set on the element from one it inherits from its
        // parent; this attribute can.
        EXPECT_EQ(loaded.testAttribute(Qt::WA_SetCursor), first->testAttribute(Qt::WA_SetCursor))
            << c.what;
        EXPECT_EQ(loaded.cursor().shape(), first->cursor().shape()) << c.what;
        EXPECT_EQ(loaded.isEnabled(), first->isEnabled()) << c.what;
    }
}

TEST_F(ControlArrayTest, FailuresOfLoadAndUnloadChangeNothing) {
    ASSERT_TRUE(labels.load(1));
    struct Case {
        const char* what;
        bool result;
    };
    // The calls run in this order while the table is built, so the checks after the loop see their
    // combined effect. 32768 is one past the largest signed 16-bit number.
    const Case cases[] = {
        {"load loaded", labels.load(1)},    {"load 0", labels.load(0)},
        {"load negative", labels.load(-1)}, {"load beyond", labels.load(32768)},
        {"unload 0", labels.unload(0)},     {"unload missing", labels.unload(5)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.result) << c.what;
    EXPECT_EQ(labels.count(), 2);
    EXPECT_NE(labels(0), nullptr);

    QPointer<Label> one = labels(1);
    EXPECT_TRUE(labels.unload(1));
    EXPECT_EQ(labels.count(), 1);
    // The old element still exists here, so two objects have held index 1; the deferred delete
    // must end the old one only.
    EXPECT_TRUE(labels.load(1)); // the index is free again
    deliverDeferredDeletes();
    EXPECT_TRUE(one.isNull());
}

TEST_F(ControlArrayTest, EventsReachOneHandlerWithTheIndexAndTwips) {
    ASSERT_TRUE(labels.load(2));
    Label* two = labels(2);
    two->setVisible(true);
    std::vector<int> clicks;
    std::vector<std::tuple<int, int, int, float, float>> moves;
    labels.onClick([&](int index) { clicks.push_back(index); });
    labels.onMouseMove([&](int index, int button, int shift, float x, float y) {
        moves.emplace_back(index, button, shift, x, y);
    });
    sendMouse(*two, QEvent::MouseButtonPress, {4, 6}, Qt::LeftButton);
    sendMouse(*two, QEvent::MouseButtonRelease, {4, 6}, Qt::LeftButton);
    // A click raised by code takes the same path as one from the mouse, and the template reports
    // index 0.
    templ->raiseClick();
    EXPECT_EQ(clicks, (std::vector<int>{2, 0}));

    sendMouse(*two, QEvent::MouseMove, {10, 3}, Qt::NoButton);
    ASSERT_EQ(moves.size(), 1u);
    // Positions arrive in twips, 15 to the pixel: 10 and 3 pixels become 150 and 45. Button 0
    // means none is held.
    EXPECT_EQ(moves[0], std::make_tuple(2, 0, 1, 150.0f, 45.0f));
}

TEST_F(ControlArrayTest, UnloadFromInsideTheElementsOwnEventIsDeferred) {
    ASSERT_TRUE(labels.load(4));
    QPointer<Label> four = labels(4);
    four->setVisible(true);
    QString tagSeenAfterUnload;
    // After the unload the array no longer finds the element, so the handler reads the tag through
    // the pointer taken earlier.
    labels.onClick([&](int index) {
        EXPECT_TRUE(labels.unload(index));
        // The element is still there for the rest of its own event.
        tagSeenAfterUnload = four->Tag();
    });
    sendMouse(*four, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton);
    sendMouse(*four, QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton);
    EXPECT_EQ(tagSeenAfterUnload, "tag0");
    EXPECT_EQ(labels(4), nullptr);
    EXPECT_EQ(labels.count(), 1);
    // Both the array and the screen have let go of the element by now, yet only the deferred
    // delete below may destroy it.
    ASSERT_FALSE(four.isNull());
    EXPECT_FALSE(four->Visible());
    deliverDeferredDeletes();
    EXPECT_TRUE(four.isNull());
}

TEST_F(ControlArrayTest, NestedEventsDeferUntilTheOutermostReturns) {
    ASSERT_TRUE(labels.load(1));
    QPointer<Label> one = labels(1);
    // The click is raised inside the mouse-down, so the unload happens two handlers deep and the
    // element must outlast both.
    labels.onMouseDown([&](int index, int, int, float, float) { labels(index)->raiseClick(); });
    labels.onClick([&](int index) { labels.unload(index); });
    one->raiseMouseDown(1, 0, 0, 0);
    deliverDeferredDeletes();
    EXPECT_TRUE(one.isNull());
    EXPECT_EQ(labels.count(), 1);
}

// The key reaches a field inside the element, not the element: Qt goes on delivering it to the
// field and its parents after the handler that unloaded the element has returned.
TEST_F(ControlArrayTest, UnloadFromInsideAnEventOfAWidgetInsideTheElementIsDeferred) {
    ASSERT_TRUE(labels.load(2));
    QPointer<Label> two = labels(2);
    two->setVisible(true);
    // As a child of the element the field is destroyed with it, so its pointer shows whether the
    // element went too early.
    QPointer<QLineEdit> field = new QLineEdit(two);
    KeyWatch watch([&] { EXPECT_TRUE(labels.unload(2)); });
    field->installEventFilter(&watch);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(field, &enter);
    // The filter sits on the field alone, so a key passed on to the parents is not counted again.
    EXPECT_EQ(watch.keys, 1);
    EXPECT_EQ(labels(2), nullptr);
    ASSERT_FALSE(field.isNull()) << "the field was destroyed under its own key event";
    EXPECT_FALSE(two->isVisible());
    deliverDeferredDeletes();
    EXPECT_TRUE(two.isNull());
    EXPECT_TRUE(field.isNull());
}

// Between its unload and its end an element reports nothing: a tick of a timer inside it cannot
// reach the handler of the element that took its index meanwhile.
TEST_F(ControlArrayTest, AnUnloadedElementsTimersReportNothing) {
    ASSERT_TRUE(labels.load(1));
    auto* timer = new QTimer(labels(1));
    int ticks = 0;
    QObject::connect(timer, &QTimer::timeout, [&] { ++ticks; });
    // A timer of 0 ms fires on every pass of the event loop, and no pass happens before the
    // unload, so a single tick would come from an unloaded element.
    timer->start(0);
    EXPECT_TRUE(labels.unload(1));
    // These passes do not deliver the deferred delete, so the timer still exists: its silence
    // comes from the unload, not from its destruction.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 0);
}

// Counts the paint events that reach a widget.
class PaintCount : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Qt gathers repaints into a posted update request. Sending only that type paints now and leaves
// deferred deletes waiting, so the test can tell the two apart.
void drawPending() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

TEST_F(ControlArrayTest, DestroyingUnloadedElementsDrawsTheWindowNoMore) {
    form.resize(400, 300);
    form.show();
    // A window is painted only once the platform has exposed it, and it has no handle before it is
    // created.
    ASSERT_TRUE(test::waitUntil(
        [&] { return form.windowHandle() != nullptr && form.windowHandle()->isExposed(); }));
    // The elements stand 100 pixels apart and are 80 wide, so they do not overlap, and the third
    // ends at 380, inside the form's 400.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(labels.load(i));
        labels(i)->Move(float(i * 1500), 0, 1200, 300);
        labels(i)->setVisible(true);
    }
    drawPending();
    // Hiding them draws their places; their destruction afterwards draws nothing more.
    labels.unloadAll();
    drawPending();
    PaintCount count;
    // The filter goes on after the hiding has been drawn, so the count covers only what the
    // destruction causes.
    form.installEventFilter(&count);
    deliverDeferredDeletes();
    drawPending();
    EXPECT_EQ(count.paints, 0);
    // A control destroyed while shown still has its place drawn again.
    ASSERT_TRUE(labels.load(4));
    labels(4)->Move(1500, 1500, 1200, 300);
    labels(4)->setVisible(true);
    drawPending();
    delete labels(4);
    drawPending();
    EXPECT_GT(count.paints, 0);
}

TEST_F(ControlArrayTest, UnloadAllKeepsTheTemplate) {
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(labels.load(i));
    labels.unloadAll();
    EXPECT_EQ(labels.count(), 1);
    EXPECT_EQ(labels(0), templ);
    deliverDeferredDeletes();
    // Until the deletes are delivered the five unloaded labels are still children of the form, and
    // the search would find six.
    EXPECT_EQ(form.findChildren<Label*>().size(), 1);
}

} // namespace
} // namespace korvane
