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

void postKey(QWidget& top, const QString& text) {
    QCoreApplication::postEvent(top.windowHandle(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text));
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
