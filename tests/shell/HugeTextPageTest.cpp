// Pages that hand a control or the window system a text of tens of megabytes: each is built,
// shown and drawn within bounded memory, and a script reading the text back gets it whole (a
// variable's value as far as a variable holds it). Laid out whole, such a text took gigabytes
// and seconds to minutes of processor time, and a window title of 17 MB ended the program on a
// real display.

#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/PeakMemory.h"
#include "support/RecordingServices.h"
#include "toolkit/ShownText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A text of words of the size given, which wraps wherever a control wraps.
QString words(qsizetype size) {
    const QString unit = QStringLiteral("Korvane shows huge texts bounded. ");
    QString text;
    text.reserve(size);
    while (text.size() + unit.size() <= size)
        text += unit;
    text += QString(size - text.size(), u'x');
    return text;
}

// A bound far above what a page of a bounded text takes and far below what laying out a huge
// text whole takes (gigabytes): it tells the fault, and rests on the peak memory, which the
// machine's load does not change.
constexpr int64_t kMaxGrowth = int64_t(300) << 20;

// Shows the tooltip of a widget as a hover does, and takes it down again.
void showTip(QWidget& widget) {
    QToolTip::showText(widget.mapToGlobal(QPoint(2, 2)), widget.toolTip(), &widget);
    QToolTip::hideText();
}

QString formWith(const QString& caption) {
    return record({"Form", caption + "**qk****qk****qk****qk**", "16777215**qk**255", "0", "0",
                   "3000", "4500", "", "", "0", "", "0", "0"});
}

QString labelWith(const QString& caption, const QString& tip) {
    return record({"obj2", "1", caption, "300", "300", "1500", "3000", "", "1", tip, "16777215",
                   "0", "0**qk**0", ""});
}

QString textBoxWith(const QString& text) {
    return record({"txt", "1", text, "300", "2000", "1500", "3000", "", "", "", "16777215", "1",
                   "0**qk**0", "9**qk**Arial**qk**False**qk**0**qk**17173"});
}

QString scrollingTextWith(const QString& caption, int index = 1) {
    return record({"Scroll1", QString::number(index), caption, "300", "2000", "600", "3000", "",
                   "40", "tip", "16777215", "0**qk**0", "255**qk**1", "10**qk**Arial**qk**0"});
}

struct HugeTextCase {
    const char* name;
    qsizetype size;
    // The pages and files of the project, holding `text` in one place.
    void (*make)(PageProject& project, const QString& text);
    // What a script reads back of the text; a case without one hands nothing back.
    QString (*readBack)(MainWindow& window);
    // What the user does with the built page: hover, scroll, type.
    void (*use)(MainWindow& window);
    // How much of the text's start is handed back: all of it unless a bound cuts it.
    qsizetype kept = -1;
};

constexpr qsizetype kMiB = qsizetype(1) << 20;

const HugeTextCase kCases[] = {
    {"PageCaptionOf17MB", 17 * kMiB,
     [](PageProject& p, const QString& text) { p.page("1", {formWith(text)}); },
     [](MainWindow& w) { return w.Caption(); }, nullptr},
    {"PageCaptionOf8MB", 8 * kMiB,
     [](PageProject& p, const QString& text) { p.page("1", {formWith(text)}); },
     [](MainWindow& w) { return w.Caption(); }, nullptr},
    {"LabelCaption", 40 * kMiB,
     [](PageProject& p, const QString& text) {
         p.page("1", {formRecord("Page"), labelWith(text, "tip")});
     },
     [](MainWindow& w) { return w.labels(1)->Caption(); }, nullptr},
    {"LabelTooltip", 40 * kMiB,
     [](PageProject& p, const QString& text) {
         p.page("1", {formRecord("Page"), labelWith("Label", text)});
     },
     [](MainWindow& w) { return w.labels(1)->ToolTipText(); },
     [](MainWindow& w) { showTip(*w.labels(1)); }},
    {"VariableShownInALabel", 40 * kMiB,
     [](PageProject& p, const QString& text) {
         p.page("1", {formRecord("Page"), labelWith("<var>big</var>", "tip")});
         p.dataFile("Variable.ver", ("big#ver#" + text + "\r\n").toLatin1());
     },
     [](MainWindow& w) { return w.labels(1)->Caption(); }, nullptr,
     // A variable holds at most what an expansion may.
     RuntimeVariables::kPageTextBudget},
    {"LoadlblOfAClick", 40 * kMiB,
     [](PageProject& p, const QString& text) {
         p.page("1", {formRecord("Page"), record({"obj2", "1", "Label", "300", "300", "1500",
                                                  "3000", "loadlbl***Sepa***Shown***Sepa***" + text,
                                                  "1", "tip", "16777215", "0", "0**qk**0", ""})});
         p.member("name.nme", "1#lbl#1#Shown\r\n");
     },
     [](MainWindow& w) { return w.labels(1)->Caption(); },
     [](MainWindow& w) {
         w.labels(1)->raiseClick();
         w.grab();
     }},
    {"TextBox", 40 * kMiB,
     [](PageProject& p, const QString& text) {
         p.page("1", {formRecord("Page"), textBoxWith(text)});
     },
     [](MainWindow& w) { return w.textBoxes(1)->Text(); },
     [](MainWindow& w) {
         // The box stays editable: a key typed at its start.
         StyledTextBox& box = *w.textBoxes(1);
         QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
         QApplication::sendEvent(box.box(box.shownBox()), &press);
     }},
    {"ScrollingText", 40 * kMiB,
     [](PageProject& p, const QString& text) {
         p.page("1", {formRecord("Page"), scrollingTextWith(text)});
     },
     [](MainWindow& w) { return w.scrollingTexts(1)->Caption(); },
     [](MainWindow& w) {
         for (int step = 0; step < 20; ++step)
             w.scrollingTexts(1)->onStepTimer();
     }},
};

class HugeTextPageTest : public ::testing::TestWithParam<HugeTextCase> {
  protected:
    RecordingServices services;
    ScopedServices installed{services};
    PageProject project;
};

} // namespace

TEST_P(HugeTextPageTest, BuildsShowsAndDrawsBoundedAndHandsTheTextBackWhole) {
    const HugeTextCase& c = GetParam();
    const QString text = words(c.size);
    c.make(project, text);
    project.build();

    MainWindow window;
    const int64_t grown = PeakMemory::growthDuring([&] {
        window.Load();
        // Everything on the page drawn once, as the first paint does.
        window.grab();
        if (c.use != nullptr) c.use(window);
    });
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_GE(grown, 0) << "the peak memory of the process cannot be measured here";
    EXPECT_LT(grown, kMaxGrowth) << "peak growth in bytes";

    // What the window system is handed is what a title bar shows.
    EXPECT_LE(window.windowTitle().size(), ShownText::kMaxLineChars);
    if (c.readBack != nullptr) {
        QString expected = c.kept < 0 ? text : text.first(c.kept);
        if (QByteArray(c.name) == "TextBox") expected.prepend(u'A');
        const QString back = c.readBack(window);
        EXPECT_EQ(back.size(), expected.size());
        EXPECT_TRUE(back == expected) << "the text is handed back as far as it is kept";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, HugeTextPageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A caption that names a variable 25 times: the variable's value 25 times over.
QString twentyFiveTimes(const QString& name) {
    return QStringLiteral("<var>%1</var>").arg(name).repeated(25);
}

class PageTextBudgetTest : public ::testing::Test {
  protected:
    // A variable "big" of 8 MB and a variable "n" of "1".
    void variables() {
        project.dataFile("Variable.ver",
                         ("big#ver#" + words(8 * kMiB) + "\r\nn#ver#1\r\n").toLatin1());
    }

    RecordingServices services;
    ScopedServices installed{services};
    PageProject project;
};

} // namespace

// Forty labels of a page of a few kilobytes, each naming a variable of 8 MB 25 times, ask for
// 40 x 128 MB: the first holds its expansion as far as the page's budget reaches, and the others
// no more than their own captions' length, so the page's texts hold at most the budget more than
// the page file gave them.
TEST_F(PageTextBudgetTest, FortyLabelsExpandingAHugeVariableHoldAtMostTheBudget) {
    variables();
    const QString caption = twentyFiveTimes(QStringLiteral("big"));
    QStringList records{formRecord("Page")};
    for (int i = 1; i <= 40; ++i)
        records << record({"obj2", QString::number(i), caption, QString::number(100 * i), "300",
                           "300", "3000", "", "1", "tip", "16777215", "0", "0**qk**0", ""});
    // A label built after the budget is spent still shows a short value whole.
    records << record({"obj2", "41", "Count <var>n</var>", "4200", "300", "300", "3000", "", "1",
                       "tip", "16777215", "0", "0**qk**0", ""});
    project.page("1", records);
    project.build();

    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    qsizetype held = 0;
    for (int i = 1; i <= 40; ++i)
        held += window.labels(i)->Caption().size();
    EXPECT_LE(held, RuntimeVariables::kPageTextBudget + 40 * caption.size());
    // The first label reads back what the budget holds of its expansion, less the end markers
    // taken out of it; the last ones the value's start, as long as their captions were.
    const QString first = window.labels(1)->Caption();
    EXPECT_GT(first.size(), RuntimeVariables::kPageTextBudget - caption.size());
    EXPECT_TRUE(first.startsWith(QStringLiteral("Korvane shows huge texts bounded.")));
    EXPECT_EQ(window.labels(40)->Caption().size(), caption.size());
    EXPECT_EQ(window.labels(41)->Caption(), "Count 1");
}

// A scrolling text whose caption names a variable of 8 MB 25 times makes that text once, not
// at every step; once a variable changes, it makes it again and shows the new value.
TEST_F(PageTextBudgetTest, AScrollingTextMakesItsTextOnceUntilAVariableChanges) {
    variables();
    const QString caption = twentyFiveTimes(QStringLiteral("big"));
    project.page("1", {formRecord("Page"), scrollingTextWith(caption),
                       scrollingTextWith("Count <var>n</var>", 2)});
    project.build();
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    window.show();
    ScrollingText& huge = *window.scrollingTexts(1);
    // Waits until the text has moved by `steps` steps from where it is.
    const auto moved = [&huge](int steps) {
        const double from = huge.textLeft();
        return QTest::qWaitFor(
            [&] { return huge.textLeft() <= from - steps * ScrollingText::kStep; }, 10000);
    };
    // Both texts have made their captions at their first steps.
    ASSERT_TRUE(moved(1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.scrollingTexts(2)->Caption() == QStringLiteral("Count 1"); }, 10000));
    const qsizetype size = huge.Caption().size();
    EXPECT_GT(size, RuntimeVariables::kPageTextBudget - caption.size());
    const uint64_t made = window.variables.textsExpanded();
    ASSERT_TRUE(moved(5));
    EXPECT_EQ(window.variables.textsExpanded(), made) << "texts made again while nothing changed";

    QString action = QStringLiteral("ver***Sepa***n***Sepa***=++");
    window.runAction(action);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.scrollingTexts(2)->Caption() == QStringLiteral("Count 2"); }, 10000));
    // The huge text made anew takes the place of the one before in the page's budget.
    ASSERT_TRUE(moved(1));
    EXPECT_EQ(window.variables.textsExpanded(), made + 2) << "each text made again once";
    EXPECT_EQ(huge.Caption().size(), size);
    EXPECT_LE(window.variables.pageTextChars(), RuntimeVariables::kPageTextBudget);
}

// A page of 2.6 KB whose opening script appends a variable of one character to itself forty
// times: each step doubles the value until it reaches the bound of a variable, where it stays.
// Without the bound the script took 1.7 GB and ran for minutes, deaf to a close of the window.
TEST(VariableDoublingPageTest, FortyDoublingsOfAVariableStayBounded) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    const QString doubling = QStringLiteral("ver***Sepa***a***Sepa***&#newvalue#<var>a</var>");
    QStringList actions;
    for (int step = 0; step < 40; ++step)
        actions << doubling;
    project.page("1", {formRecord("Doubling"), openingRecord(actions.join("***code***"))});
    project.dataFile("Variable.ver", "a#ver#x\r\n");
    project.build();

    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    const int64_t grown = PeakMemory::growthDuring([&] { window.onPageOpenTimer(); });
    ASSERT_GE(grown, 0) << "the peak memory of the process cannot be measured here";
    EXPECT_LT(grown, kMaxGrowth) << "peak growth in bytes";
    const auto value = window.variables.valueOf(QStringLiteral("a"));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->size(), RuntimeVariables::kPageTextBudget);
    EXPECT_EQ(value->count(u'x'), value->size());
}
