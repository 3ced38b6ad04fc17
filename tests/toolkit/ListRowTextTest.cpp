#include "toolkit/ListRowText.h"
#include "core/ListModel.h"
#include "toolkit/ListModelView.h"

#include <gtest/gtest.h>

using namespace korvane;

// A row shows at most what the widest row can: short texts as they are, longer ones cut, and
// never half of a character made of two UTF-16 units.
TEST(ListRowText, CutsWhatNoRowCanShow) {
    const int max = ListRowText::kMaxChars;
    const QString pair = QStringLiteral("\U0001F600");
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"short", QStringLiteral("Entry"), QStringLiteral("Entry")},
        {"exactly the most", QString(max, u'a'), QString(max, u'a')},
        {"one more", QString(max + 1, u'b'), QString(max, u'b')},
        {"megabyte", QString(1024 * 1024, u'c'), QString(max, u'c')},
        {"pair across the cut", QString(max - 1, u'd') + pair, QString(max - 1, u'd')},
        {"pair before the cut", QString(max - 2, u'e') + pair + u'f',
         QString(max - 2, u'e') + pair},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListRowText::shown(c.text), c.shown) << c.name;
}

// A list box shows its items as rows do and hands back the selection; the items stay whole.
TEST(ListRowText, AListBoxShowsItsItemsCut) {
    ListModel model;
    const QString huge(1024 * 1024, u'h');
    ASSERT_TRUE(model.AddItem(QStringLiteral("first")));
    ASSERT_TRUE(model.AddItem(huge));
    ListModelView view(model, nullptr);
    ASSERT_EQ(view.count(), 2);
    EXPECT_EQ(view.item(0)->text(), "first");
    EXPECT_EQ(view.item(1)->text(), QString(ListRowText::kMaxChars, u'h'));
    view.setCurrentRow(1);
    EXPECT_EQ(model.ListIndex(), 1);
    EXPECT_EQ(model.List(1), huge);
}
