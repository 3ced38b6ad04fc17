#include "toolkit/WindowMessageFilter.h"
#include "toolkit/WindowMessageFilterChain.h"
#include "toolkit/WindowMessageFilterMessage.h"

#include "support/RecordingServices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace korvane {
namespace {

using Msg = WindowMessageFilterMessage;

// A window that notes its own handling of mouse moves in the shared log.
class LoggingWindow : public QWidget {
  public:
    explicit LoggingWindow(QStringList& log) : m_log(log) {}

  protected:
    void mouseMoveEvent(QMouseEvent*) override { m_log << QStringLiteral("window"); }
    void keyPressEvent(QKeyEvent*) override { m_log << QStringLiteral("window key"); }

  private:
    QStringList& m_log;
};

// Delivery through sendEvent is synchronous, so the log is complete when this returns. The changed
// button is Qt::NoButton because no button causes a move; buttons held during it go in the last
// argument.
void moveMouse(QWidget& window, QPoint at, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), window.mapToGlobal(QPointF(at)), Qt::NoButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

// Puts the recording services in place for one test and gives it a fresh log and window. Filters
// are locals of the test bodies, so they are gone before TearDown and before the window is
// destroyed.
class WindowMessageFilterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The services installed before are kept so that TearDown can put them back; otherwise the
        // global pointer would outlive the recording object, which dies with the fixture.
        m_previous = PlatformServices::install(&services);
        window.resize(50, 20);
        // QApplication drops a move with no button held when the widget has no mouse tracking, so
        // without this the plain moves would never reach the window's handler.
        window.setMouseTracking(true);
    }
    void TearDown() override { PlatformServices::install(m_previous); }

    // A callback that logs its stage and, in the before stage, may claim the message.
    WindowMessageFilter::Callback logging(const QString& name, bool handleBefore = false) {
        // The name is captured by value because the callback outlives this call; the log is
        // reached through the fixture, which outlives the filters.
        return [this, name, handleBefore](WindowMessageFilterCall& call) {
            log << name + (call.before ? QStringLiteral(" before") : QStringLiteral(" after"));
            if (call.before && handleBefore) {
                call.handled = true;
                // Seven differs from the -1 that the handled-message test starts from, so reading
                // it back proves that the value travelled.
                call.returnValue = 7;
            }
        };
    }

    test::RecordingServices services;
    QStringList log;
    // Declared after the log it refers to: the list exists before the window binds to it and is
    // destroyed after the window.
    LoggingWindow window{log};

  private:
    PlatformServices* m_previous = nullptr;
};

TEST_F(WindowMessageFilterTest, StagesRunAroundTheWindowsOwnHandlingNewestFilterOutermost) {
    WindowMessageFilter older(QStringLiteral("Owner"));
    WindowMessageFilter newer(QStringLiteral("Owner"));
    // The order of the subclass calls decides the nesting: the filter attached last sees the
    // message first on the way in and last on the way out.
    ASSERT_TRUE(older.subclass(&window, logging(QStringLiteral("older"))));
    ASSERT_TRUE(newer.subclass(&window, logging(QStringLiteral("newer"))));
    older.addMessage(&window, Msg::MouseMove,
                     WindowMessageFilter::Before | WindowMessageFilter::After);
    newer.addMessage(&window, Msg::MouseMove,
                     WindowMessageFilter::Before | WindowMessageFilter::After);

    moveMouse(window, {3, 4});
    EXPECT_EQ(
        log, QStringList({"newer before", "older before", "window", "older after", "newer after"}));

    // A message neither filter asked for reaches the window alone.
    log.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &key);
    EXPECT_EQ(log, QStringList({"window key"}));
}

TEST_F(WindowMessageFilterTest, HandledBeforeStageKeepsTheMessageFromTheWindowAndTheAfterStage) {
    WindowMessageFilter filter(QStringLiteral("Owner"));
    int32_t seenReturn = -1;
    ASSERT_TRUE(filter.subclass(&window, logging(QStringLiteral("f"), true)));
    filter.addMessage(&window, Msg::MouseMove,
                      WindowMessageFilter::Before | WindowMessageFilter::After);
    WindowMessageFilter outer(QStringLiteral("Owner"));
    // This filter is attached second, so it encloses the one that claims the message. It asks for
    // the after stage alone, which still runs although the window was skipped.
    ASSERT_TRUE(outer.subclass(&window, [&](WindowMessageFilterCall& call) {
        if (!call.before) seenReturn = call.returnValue;
    }));
    outer.addMessage(&window, Msg::MouseMove, WindowMessageFilter::After);

    moveMouse(window, {1, 1});
    EXPECT_EQ(log, QStringList({"f before"}));
    // The outer filter's after stage sees the return value the inner one set.
    EXPECT_EQ(seenReturn, 7);
}

TEST_F(WindowMessageFilterTest, MessageTablesHoldThirtyTwoMessagesOrAll) {
    WindowMessageFilter filter(QStringLiteral("CandyButton"));
    ASSERT_TRUE(filter.subclass(&window, logging(QStringLiteral("f"))));
    // The numbers 1000 to 1031 make exactly 32 entries and fill the before table.
    for (int32_t message = 1000; message < 1032; ++message)
        filter.addMessage(&window, message, WindowMessageFilter::Before);
    filter.addMessage(&window, 1000, WindowMessageFilter::Before); // present: no error
    EXPECT_TRUE(services.boxes.empty());

    // The 33rd distinct message is refused with a box and not stored, so the move below reaches
    // the window without a callback.
    filter.addMessage(&window, Msg::MouseMove, WindowMessageFilter::Before);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Error in CandyButton.zAddMsg");
    EXPECT_EQ(services.boxes[0].prompt,
              "Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
              "ALL_MESSAGES instead of specific message values.");
    moveMouse(window, {1, 1});
    EXPECT_EQ(log, QStringList({"window"}));

    // After a removal the free slot takes the next message.
    filter.removeMessage(&window, 1005, WindowMessageFilter::Before);
    // Removing 1005 left 31 entries, so this one fits and the count of boxes stays at one.
    filter.addMessage(&window, Msg::MouseMove, WindowMessageFilter::Before);
    EXPECT_EQ(services.boxes.size(), 1u);
    log.clear();
    moveMouse(window, {1, 1});
    EXPECT_EQ(log, QStringList({"f before", "window"}));

    // The two stages have separate tables: the key press is now reported after the window's
    // handling, but not before it, since the before table still lists specific messages without
    // that key.
    filter.addMessage(&window, WindowMessageFilter::ALL_MESSAGES, WindowMessageFilter::After);
    log.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &key);
    EXPECT_EQ(log, QStringList({"window key", "f after"}));
}

TEST_F(WindowMessageFilterTest, ErrorsNameTheRoutineAndTheFault) {
    WindowMessageFilter filter(QStringLiteral("CandyButton"));
    // Nothing is subclassed yet, which gives a different text from the later call with another
    // widget, made once the filter has a window.
    filter.addMessage(&window, Msg::MouseMove, WindowMessageFilter::Before);
    ASSERT_TRUE(filter.subclass(&window, logging(QStringLiteral("f"))));
    EXPECT_FALSE(filter.subclass(&window, logging(QStringLiteral("g"))));
    EXPECT_FALSE(filter.subclass(nullptr, logging(QStringLiteral("g"))));
    // The message was never added for the after stage. The box names it in hexadecimal, &H200, the
    // number of a mouse move.
    filter.removeMessage(&window, Msg::MouseMove, WindowMessageFilter::After);
    QWidget other;
    filter.addMessage(&other, Msg::MouseMove, WindowMessageFilter::Before);

    // Title and text are compared as one ordered list, so a missing, extra or misplaced box fails
    // the test too.
    std::vector<std::pair<QString, QString>> seen;
    for (const auto& box : services.boxes)
        seen.emplace_back(box.title, box.prompt);
    EXPECT_EQ(seen,
              (std::vector<std::pair<QString, QString>>{
                  {"Error in CandyButton.zMap_hWnd", "Subclassing hasn't been started."},
                  {"Error in CandyButton.sc_Subclass", "Window handle is already subclassed."},
                  {"Error in CandyButton.sc_Subclass", "Invalid window handle."},
                  {"Error in CandyButton.zDelMsg", "Message &H200 not found in table."},
                  {"Error in CandyButton.zMap_hWnd", "Window handle isn't subclassed."},
              }));
    // The first filter still works.
    filter.addMessage(&window, Msg::MouseMove, WindowMessageFilter::Before);
    moveMouse(window, {1, 1});
    EXPECT_EQ(log, QStringList({"f before", "window"}));
}

TEST_F(WindowMessageFilterTest, FilterEndedInsideItsCallbackIsReleasedAfterTheOutermostDispatch) {
    auto filter = std::make_unique<WindowMessageFilter>(QStringLiteral("Owner"));
    bool chainPresentInside = false;
    int calls = 0;
    // The lines after the reset still use the lambda's captures, so the callable has to stay alive
    // until it returns, even though its filter is already destroyed.
    ASSERT_TRUE(filter->subclass(&window, [&](WindowMessageFilterCall& call) {
        ++calls;
        // The owner goes away from inside its own callback, as a button unloaded by a page
        // load that its hover handler started.
        filter.reset();
        // The chain is still dispatching here, so it must remain attached to the window until the
        // outermost message is finished.
        chainPresentInside = WindowMessageFilterChain::find(window) != nullptr;
        // A nested message of the same window during the dispatch is not reported any more.
        moveMouse(window, {2, 2});
    }));
    filter->addMessage(&window, Msg::MouseMove,
                       WindowMessageFilter::Before | WindowMessageFilter::After);

    moveMouse(window, {1, 1});
    // One call stands for three chances: the outer before stage ran, while the nested move and the
    // outer after stage were not reported.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(chainPresentInside);
    // The window's own handling of both moves still ran; the after stage did not.
    EXPECT_EQ(log, QStringList({"window", "window"}));
    // No event loop runs in the test, so the deferred deletion of the chain is carried out by hand
    // before checking that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowMessageFilterChain::find(window), nullptr);
    log.clear();
    moveMouse(window, {1, 1});
    EXPECT_EQ(log, QStringList({"window"}));
}

// One row of the translation table: an event to build and the message expected from it, given as
// number, wParam and lParam.
struct TranslationCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // A factory rather than an event, because test parameters must be copyable and a unique_ptr is
    // not.
    std::function<std::unique_ptr<QEvent>()> make;
    Msg expected;
};

class WindowMessageFilterTranslation : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(WindowMessageFilterTranslation, QtEventsBecomeMessages) {
    const std::unique_ptr<QEvent> event = GetParam().make();
    const std::optional<Msg> message = Msg::translate(*event);
    // Stops the test here when there is no translation, since the lines below dereference the
    // optional.
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->message, GetParam().expected.message);
    EXPECT_EQ(message->wParam, GetParam().expected.wParam);
    EXPECT_EQ(message->lParam, GetParam().expected.lParam);
}

std::unique_ptr<QEvent> mouse(QEvent::Type type, QPoint at, Qt::MouseButton button,
                              Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    return std::make_unique<QMouseEvent>(type, QPointF(at), QPointF(at), button, buttons,
                                         modifiers);
}

INSTANTIATE_TEST_SUITE_P(
    Events, WindowMessageFilterTranslation,
    ::testing::Values(
        TranslationCase{"MoveWithLeftAndShift",
                        [] {
                            // The left button's 0x1 and shift's 0x4 add up to 0x5. The point (5,
                            // 7) packs with y in the high half and x in the low half: 0x00070005.
                            return mouse(QEvent::MouseMove, {5, 7}, Qt::NoButton, Qt::LeftButton,
                                         Qt::ShiftModifier);
                        },
                        {0x200, 0x5, 0x00070005}},
        TranslationCase{"MoveLeftOfTheWindow",
                        [] {
                            // A negative x must be cut to 16 bits before packing: -1 becomes FFFF
                            // beside the 2 of y. Uncut, its sign bits would overwrite y and give
                            // 0xFFFFFFFF.
                            return mouse(QEvent::MouseMove, {-1, 2}, Qt::NoButton, {});
                        },
                        {0x200, 0, 0x0002FFFF}},
        TranslationCase{
            "RightButtonDown",
            [] {
                return mouse(QEvent::MouseButtonPress, {1, 1}, Qt::RightButton, Qt::RightButton);
            },
            {0x204, 0x2, 0x00010001}},
        TranslationCase{
            "LeftDoubleClick",
            [] {
                // The second press has its own message number, 0x203, and still carries the held
                // left button as 0x1.
                return mouse(QEvent::MouseButtonDblClick, {0, 0}, Qt::LeftButton, Qt::LeftButton);
            },
            {0x203, 0x1, 0}},
        TranslationCase{
            "Leave", [] { return std::make_unique<QEvent>(QEvent::Leave); }, {0x2A3, 0, 0}},
        TranslationCase{
            "Paint", [] { return std::make_unique<QPaintEvent>(QRect(0, 0, 1, 1)); }, {15, 0, 0}},
        TranslationCase{"SpaceDown",
                        [] {
                            return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Space,
                                                               Qt::NoModifier);
                        },
                        {0x100, 32, 0}},
        TranslationCase{"LetterUp",
                        [] {
                            // Letters travel as their capital's character code, here without shift
                            // being held.
                            return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_F,
                                                               Qt::NoModifier);
                        },
                        {0x101, 'F', 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowMessageFilterWords, SignedHalvesOfAParameter) {
    // Packs to 0x012CFFFD: 300 is 0x012C in the high half and -3 is 0xFFFD in the low half. Read
    // without its sign, the low half would come back as 65533.
    const int32_t packed = Msg::packPoint(-3, 300);
    EXPECT_EQ(Msg::lowWordSigned(packed), -3);
    EXPECT_EQ(Msg::highWordSigned(packed), 300);
}

} // namespace
} // namespace korvane
