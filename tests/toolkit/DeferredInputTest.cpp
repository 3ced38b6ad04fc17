#include "toolkit/DeferredInput.h"

#include "support/MediaFixtures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace korvane;
using test::waitUntil;

namespace {

// A widget that notes the input it is given, by its name.
class Recorder : public QWidget {
  public:
    Recorder(QWidget* parent, QString name, QStringList& log)
        : QWidget(parent), m_name(std::move(name)), m_log(log) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }
    std::function<void()> onPress;

  protected:
    void mousePressEvent(QMouseEvent*) override {
        m_log << m_name + " press";
        if (onPress) onPress();
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_log << m_name + " release"; }
    void mouseDoubleClickEvent(QMouseEvent*) override { m_log << m_name + " double"; }
    // Drags only: the window system may move the pointer of the offscreen screen by itself.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() != Qt::NoButton)
            m_log << m_name + " drag " + QString::number(event->position().x());
    }
    void keyPressEvent(QKeyEvent* event) override { m_log << m_name + " key " + event->text(); }
    void keyReleaseEvent(QKeyEvent* event) override {
        m_log << m_name + " key up " + event->text();
    }

  private:
    QString m_name;
    QStringList& m_log;
};

// What the window system hands a window: the event goes to the window, which gives it to the
// widget under the point or with the focus.
void post(QWidget& top, QEvent::Type type, QPointF at = {20, 20}) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(top.windowHandle(), new QMouseEvent(type, at, top.mapToGlobal(at),
                                                                    button, held, Qt::NoModifier));
}

void postKey(QWidget& top, const QString& text, QEvent::Type type = QEvent::KeyPress) {
    QCoreApplication::postEvent(top.windowHandle(),
                                new QKeyEvent(type, Qt::Key_A, Qt::NoModifier, text));
}

void postClick(QWidget& top) {
    post(top, QEvent::MouseButtonPress);
    post(top, QEvent::MouseButtonRelease);
}

class DeferredInputTest : public ::testing::Test {
  protected:
    DeferredInputTest() {
        top.resize(200, 100);
        top.show();
        QApplication::setActiveWindow(&top);
    }

    // The object of the page under the pointer: at the left, where the tests click.
    std::unique_ptr<Recorder> object(const QString& name) {
        auto made = std::make_unique<Recorder>(&top, name, log);
        made->setGeometry(0, 0, 100, 100);
        made->show();
        made->setFocus();
        return made;
    }

    // A second window with an object of its own, not modal: a copy's progress window.
    std::unique_ptr<Recorder> otherWindow(QWidget& window, const QString& name) {
        window.resize(100, 100);
        auto made = std::make_unique<Recorder>(&window, name, log);
        made->setGeometry(0, 0, 100, 100);
        window.show();
        return made;
    }

    // Runs the event loop until the log has `count` lines.
    bool logged(qsizetype count) {
        return waitUntil([&] { return log.size() >= count; }) && log.size() == count;
    }

    QWidget top;
    QStringList log;
};

} // namespace

// Input made while work runs waits, while the work's other events run; it reaches, in its
// order, what is under the pointer and has the focus once the work is done, from the event loop.
TEST_F(DeferredInputTest, InputWaitsForTheEndOfTheWorkAndReachesWhatIsThereThen) {
    auto old = object("old");
    bool timerRan = false;
    {
        const DeferredInput::Scope work;
        // A double-click as the window system hands it on: press, release, press, double-click,
        // release.
        for (const QEvent::Type type :
             {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
            post(top, type);
        postKey(top, "k");
        QTimer::singleShot(0, &top, [&] { timerRan = true; });
        ASSERT_TRUE(waitUntil([&] { return timerRan; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
        EXPECT_GE(DeferredInput::waiting(), 6u);
        // The work puts a new object where the old one was.
        old.reset();
        auto fresh = object("new");
        fresh.release();
    }
    EXPECT_TRUE(log.isEmpty()) << "handed on from the event loop, not at the end of the work";
    ASSERT_TRUE(waitUntil([&] { return log.size() == 6; })) << log.join(", ").toStdString();
    EXPECT_EQ(log, QStringList({"new press", "new release", "new press", "new double",
                                "new release", "new key k"}));
    EXPECT_EQ(DeferredInput::waiting(), 0u);
}

// Work started by input that is handed on (a click that changes the page) keeps the input
// behind it waiting, and input made during that work comes after it: the order holds. Moves in a
// row (a drag) wait as the last of them.
TEST_F(DeferredInputTest, WorkStartedByInputHandedOnKeepsTheOrder) {
    auto target = object("obj");
    bool nested = false;
    target->onPress = [&] {
        if (nested) return;
        nested = true;
        const DeferredInput::Scope work;
        postKey(top, "during");
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        log << "work done";
    };
    {
        const DeferredInput::Scope work;
        {
            const DeferredInput::Scope inner;
            post(top, QEvent::MouseButtonPress);
            QCoreApplication::processEvents();
        }
        // Each event is made when it comes, as the window system's are: the mouse's events
        // share their point with the later ones.
        for (const int x : {10, 11, 12}) {
            post(top, QEvent::MouseMove, {double(x), 20});
            QCoreApplication::processEvents();
        }
        post(top, QEvent::MouseButtonRelease);
        postKey(top, "before");
        QCoreApplication::processEvents();
        EXPECT_TRUE(log.isEmpty()) << "the outer work still runs";
    }
    ASSERT_TRUE(waitUntil([&] { return log.size() == 6; })) << log.join(", ").toStdString();
    EXPECT_EQ(log, QStringList({"obj press", "work done", "obj drag 12", "obj release",
                                "obj key before", "obj key during"}));
}

// The window system's close request runs during the work; input for a window that is gone or
// hidden by then goes nowhere. A modal window the work opens takes its input at once.
TEST_F(DeferredInputTest, ACloseRunsAtOnceAndAModalWindowTakesItsInput) {
    auto target = object("obj");
    QStringList modalLog;
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    Recorder inModal(&modal, "modal", modalLog);
    inModal.setGeometry(0, 0, 100, 100);
    modal.resize(100, 100);
    {
        const DeferredInput::Scope work;
        post(top, QEvent::MouseButtonPress);
        post(top, QEvent::MouseButtonRelease);
        QCoreApplication::postEvent(top.windowHandle(), new QCloseEvent);
        QCoreApplication::processEvents();
        EXPECT_FALSE(top.isVisible()) << "the close ran during the work";

        modal.show();
        post(modal, QEvent::MouseButtonPress);
        QCoreApplication::processEvents();
        EXPECT_EQ(modalLog, QStringList{"modal press"});
        modal.hide();
    }
    bool later = false;
    QTimer::singleShot(0, &top, [&] { later = true; });
    ASSERT_TRUE(waitUntil([&] { return later && DeferredInput::waiting() == 0; }));
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

// While the program waits for the user or for outside work inside work (a copy that a page's
// opening actions run), input reaches every window at once; input kept before the wait stays
// kept until the work ends.
TEST_F(DeferredInputTest, InputMadeDuringAWaitPassesAndInputKeptBeforeItWaitsForTheWork) {
    auto page = object("page");
    QWidget progress;
    auto cancel = otherWindow(progress, "cancel");
    {
        const DeferredInput::Scope work;
        postClick(top);
        QCoreApplication::processEvents();
        {
            const DeferredInput::UserWait copying;
            postClick(progress);
            postClick(top);
            ASSERT_TRUE(logged(4)) << log.join(", ").toStdString();
            EXPECT_EQ(
                log, QStringList({"cancel press", "cancel release", "page press", "page release"}));
        }
        postKey(top, "after");
        QCoreApplication::processEvents();
        EXPECT_EQ(log.size(), 4) << "the work goes on after the wait: input waits again";
    }
    ASSERT_TRUE(logged(7)) << log.join(", ").toStdString();
    EXPECT_EQ(log.mid(4), QStringList({"page press", "page release", "page key after"}));
}

// Work that input made during a wait starts (a click that changes the page while a copy runs)
// keeps the input made meanwhile until that work ends, not until the wait ends. A wait that an
// event handed on begins lets new input pass while the input behind that event keeps its place.
TEST_F(DeferredInputTest, WorkInsideAWaitKeepsInputUntilItEndsAndTheInputBehindKeepsItsPlace) {
    auto target = object("obj");
    bool nested = false;
    target->onPress = [&] {
        if (nested) return;
        nested = true;
        const DeferredInput::UserWait copying;
        postKey(top, "during");
        ASSERT_TRUE(waitUntil([&] { return log.contains("obj key during"); }));
        {
            const DeferredInput::Scope pageChange;
            postKey(top, "inner");
            QCoreApplication::processEvents();
            EXPECT_FALSE(log.contains("obj key inner"));
        }
        ASSERT_TRUE(waitUntil([&] { return log.contains("obj key inner"); }))
            << "handed on once the work inside the wait has ended";
        log << "wait done";
    };
    {
        const DeferredInput::Scope work;
        postClick(top);
        postKey(top, "before");
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(logged(6)) << log.join(", ").toStdString();
    EXPECT_EQ(log, QStringList({"obj press", "obj key during", "obj key inner", "wait done",
                                "obj release", "obj key before"}));
}

// The rest of a press kept before a wait (its drag, its release; a key's release) stays with it
// during the wait, so that the press and its release reach the same page together; other input
// made during the wait passes.
TEST_F(DeferredInputTest, TheRestOfAPressKeptBeforeAWaitStaysWithIt) {
    auto page = object("page");
    QWidget progress;
    auto cancel = otherWindow(progress, "cancel");
    {
        const DeferredInput::Scope work;
        post(top, QEvent::MouseButtonPress);
        postKey(top, "k");
        QCoreApplication::processEvents();
        const DeferredInput::UserWait copying;
        post(top, QEvent::MouseMove, {30, 20});
        QCoreApplication::processEvents();
        post(top, QEvent::MouseButtonRelease);
        postKey(top, "k", QEvent::KeyRelease);
        postClick(progress);
        ASSERT_TRUE(logged(2)) << log.join(", ").toStdString();
        EXPECT_EQ(log, QStringList({"cancel press", "cancel release"}));
    }
    ASSERT_TRUE(logged(7)) << log.join(", ").toStdString();
    EXPECT_EQ(log.mid(2), QStringList({"page press", "page key k", "page drag 30", "page release",
                                       "page key up k"}));
}

// Work that moves the window (a page of another place) hands the pointer's input on where the
// window has its screen point now: it reaches what stands under the point the user pointed at,
// a double-click with it, and a click whose point the window left goes nowhere, its release
// too. Keys still reach the focus, in their order.
TEST_F(DeferredInputTest, InputMadeBeforeTheWindowMovedReachesWhatIsUnderItsScreenPointNow) {
    Recorder left(&top, "left", log);
    left.setGeometry(0, 0, 100, 100);
    Recorder right(&top, "right", log);
    right.setGeometry(100, 0, 100, 100);
    left.show();
    right.show();
    const QPoint before = top.windowHandle()->position();
    left.setFocus();
    {
        const DeferredInput::Scope work;
        for (const QEvent::Type type :
             {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
            post(top, type, {120, 20});
        post(top, QEvent::MouseButtonPress, {20, 20});
        post(top, QEvent::MouseButtonRelease, {20, 20});
        postKey(top, "k");
        QCoreApplication::processEvents();
        EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
        top.move(top.pos() + QPoint(100, 0));
        ASSERT_EQ(top.windowHandle()->position(), before + QPoint(100, 0));
        // Made on the window where it stands now: as it is.
        postClick(top);
    }
    ASSERT_TRUE(logged(8)) << log.join(", ").toStdString();
    EXPECT_EQ(log, QStringList({"left press", "left release", "left press", "left double",
                                "left release", "left key k", "left press", "left release"}));
    EXPECT_EQ(DeferredInput::waiting(), 0u);
}
