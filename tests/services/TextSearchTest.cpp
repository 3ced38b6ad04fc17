/*
 * Checks substring search, with and without regard to case, through one table of needles and
 * texts.
 */
#include "services/TextSearch.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(TextSearch, ContainsTextTable) {
    // An empty needle is found in any non-empty text but not in an empty one. Ignoring case also
    // covers letters beyond ASCII, as "ÄÖ" in "xäöy" shows, and characters such as "***" and "#"
    // are matched literally, not as patterns.
    const struct {
        const char16_t* needle;
        const char16_t* text;
        bool matchCase;
        bool found;
    } cases[] = {
        {u"", u"abc", true, true},
        {u"", u"abc", false, true},
        {u"", u"", true, false},
        {u"", u"", false, false},
        {u"a", u"", false, false},
        {u"AB", u"xaby", false, true},
        {u"AB", u"xaby", true, false},
        {u"ab", u"xaby", true, true},
        {u"xaby", u"xaby", true, true},
        {u"xabyz", u"xaby", false, false},
        {u"y", u"xaby", true, true},
        {u"x", u"xaby", true, true},
        {u"***IF***", u"go***IF***x", true, true},
        {u"***if***", u"go***IF***x", true, false},
        {u"UPX#", u"pack.upx#member", false, true},
        {u"ÄÖ", u"xäöy", false, true},
        {u"ÄÖ", u"xäöy", true, false},
        {u"ba", u"aab", true, false},
        {u"aa", u"aaa", true, true},
        {u"😀", u"a😀b", true, true},
    };
    // The failure message names needle, text and case flag, since the rows have no names.
    for (const auto& c : cases) {
        EXPECT_EQ(TextSearch::ContainsText(QString::fromUtf16(c.needle), QString::fromUtf16(c.text),
                                           c.matchCase),
                  c.found)
            << QString::fromUtf16(c.needle).toStdString() << " in "
            << QString::fromUtf16(c.text).toStdString() << " case " << c.matchCase;
    }
}
