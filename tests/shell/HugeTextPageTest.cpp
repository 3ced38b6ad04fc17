// Pages that hand a control or the window system a text of tens of megabytes: each is built,
// shown and drawn within bounded memory, and a script reading the text back gets it whole. Laid
// out whole, such a text took gigabytes and seconds to minutes of processor time, and a window
// title of 17 MB ended the program on a real display.

#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/PeakMemory.h"
#include "support/RecordingServices.h"
#include "toolkit/ShownText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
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

QString scrollingTextWith(const QString& caption) {
    return record({"Scroll1", "1", caption, "300", "2000", "600", "3000", "", "40", "tip",
                   "16777215", "0**qk**0", "255**qk**1", "10**qk**Arial**qk**0"});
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
     [](MainWindow& w) { return w.labels(1)->Caption(); }, nullptr},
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
        QString expected = text;
        if (QByteArray(c.name) == "TextBox") expected.prepend(u'A');
        const QString back = c.readBack(window);
        EXPECT_EQ(back.size(), expected.size());
        EXPECT_TRUE(back == expected) << "the text is handed back whole";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, HugeTextPageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
