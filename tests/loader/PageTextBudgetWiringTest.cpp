// The expansions of a page's texts share one budget: every kind of record whose texts name
// variables takes what it adds from it, and each page build starts with the whole budget.

#include "loader/PageBuilder.h"
#include "runtime/PageSurface.h"
#include "runtime/RuntimeVariables.h"

#include "support/ui/ProjectPageTest.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr qsizetype kBudget = RuntimeVariables::kPageTextBudget;
// Half the budget: a text naming it three times passes the budget.
constexpr qsizetype kBigSize = kBudget / 2;

// A text naming the variable "big" three times. Made as far as the budget reaches, it spends
// all of the budget but the characters of its record's field, which are fewer than kFew.
const QString kThreeTimes = QStringLiteral("<var>big</var>").repeated(3);
constexpr qsizetype kFew = 1000;
constexpr qsizetype kNearlyAll = kBudget - kFew;

QString labelWith(int index, const QString& caption) {
    return record({"obj2", QString::number(index), caption, "300", QString::number(300 * index),
                   "300", "3000", "", "1", "tip", "16777215", "0", "0**qk**0", ""});
}

struct KindCase {
    const char* name;
    // The record's fields; "{C}" stands for the text that names the variable.
    QStringList fields;
    // What the page does before its texts are made, when it does not make them as it is built.
    void (*use)(PageSurface& window) = nullptr;
};

const KindCase kKinds[] = {
    {"PushButton", {"obj1", "1", "{C}", "450", "1050", "600", "1500", "", "14737632", "0"}},
    {"CandyButton", {"MacBT", "1", "{C}", "450", "2300", "600", "1500", "", "16772528", "3"}},
    {"Label",
     {"obj2", "1", "{C}", "450", "300", "600", "1500", "", "1", "tip", "16777215", "0",
      "0**qk**0"}},
    {"TextBox",
     {"txt", "1", "{C}", "1650", "1050", "600", "1500", "", "", "", "16777215", "1", "0**qk**0",
      "9**qk**Arial**qk**False**qk**0**qk**17173"}},
    {"Tile",
     {"metrodes1", "1", "0", "450", "1050", "600", "1500", "", "1", "A tile", "14448670",
      "16777215", "1",
      "0**qk**0**qk**4**qk**{C}**qk**0**qk**0**qk**16099930**qk**57**qk**Arial**qk**False**qk**"
      "False"}},
    {"LinkLabel", {"lnk", "1", "{C}", "450", "2400", "600", "1500", "", "", "", "255", "3"}},
    {"AlphaPicture",
     {"Aap", "1", "", "3300", "1650", "600", "1500", "False", "", "", "", "", "",
      "0**qk**0**qk**{C}"}},
    {"Shape",
     {"Shaper1", "1", "1", "5850", "1380", "600", "1500", "", "1", "tip", "15444600", "", "",
      "0**qk**0**qk**4**qk**{C}**qk**0**qk**0**qk**0**qk**0**qk**Arial**qk**False**qk**False"}},
    {"OptionButton", {"opt", "1", "{C}", "1200", "4350", "600", "1500", "", "", "", "16576744"}},
    {"GradientLabel",
     {"bsGradientLabel1", "1", "{C}", "3600", "1050", "600", "1500", "", "9445376", "16576744",
      "10**qk**Arial**qk**0", "1", "2", "2**qk**16777215**qk**0**qk**4210752**qk**1"}},
    // A scrolling text makes its text at its first step.
    {"ScrollingText",
     {"Scroll1", "1", "{C}", "450", "2820", "600", "1500", "", "40", "tip", "16777215"},
     [](PageSurface& window) { window.scrollingTexts(1)->onStepTimer(); }},
};

class PageTextBudgetWiring : public ProjectPageTest {
  protected:
    void SetUp() override {
        window.variableList.AddItem("big#ver#" + QString(kBigSize, u'v'));
        window.variableList.AddItem("n#ver#7");
    }
};

class PageTextBudgetKinds : public PageTextBudgetWiring,
                            public ::testing::WithParamInterface<KindCase> {};

} // namespace

// A text of the kind that names a variable of half the budget three times is made as far as the
// budget reaches and spends it: a text of the page made after it keeps little more than its own
// length.
TEST_P(PageTextBudgetKinds, TheKindsTextsTakeFromThePagesBudget) {
    QStringList fields = GetParam().fields;
    for (QString& field : fields)
        field.replace(QStringLiteral("{C}"), kThreeTimes);
    project.page("1", {record(fields)});
    ASSERT_TRUE(openProject());
    ASSERT_TRUE(buildPage("1"));
    if (GetParam().use != nullptr) GetParam().use(window);

    EXPECT_GT(window.variables.pageTextChars(), kNearlyAll) << "what the page's texts took";
    QString after = QStringLiteral("(<var>big</var>)");
    window.variables.expandPageText(after);
    EXPECT_LT(after.size(), kFew) << "a text of the page made after the budget is spent";
}

INSTANTIATE_TEST_SUITE_P(RecordKinds, PageTextBudgetKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// A page whose texts spent the budget leaves none of it spent for the next page: the next
// page's texts show their variables whole.
TEST_F(PageTextBudgetWiring, TheNextPageStartsWithTheWholeBudget) {
    project.page("1", {labelWith(1, kThreeTimes)});
    project.page("2", {labelWith(1, "(<var>big</var>)"), labelWith(2, "Count <var>n</var>!")});
    ASSERT_TRUE(openProject());
    ASSERT_TRUE(buildPage("1"));
    ASSERT_GT(window.variables.pageTextChars(), kNearlyAll) << "the first page spent the budget";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(buildPage("2"));
    const QString shown = window.labels(1)->Caption();
    EXPECT_EQ(shown.size(), kBigSize + 2);
    EXPECT_TRUE(shown == "(" + QString(kBigSize, u'v') + ")");
    EXPECT_EQ(window.labels(2)->Caption(), "Count 7!");
}
