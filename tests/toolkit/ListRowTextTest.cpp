#include "toolkit/ListRowText.h"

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
