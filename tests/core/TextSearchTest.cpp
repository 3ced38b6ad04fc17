#include "core/TextSearch.h"

#include <gtest/gtest.h>

using namespace korvane;

// The fast searches give what Qt's general ones give, on the markers and texts scripts have.
TEST(TextSearch, FindsAndSplitsAsTheGeneralSearch) {
    const char16_t* needles[] = {u"***Sepa***", u"***IF***", u"</", u"%#pin#%", u"a"};
    const char16_t* texts[] = {
        u"",
        u"ver",
        u"ver***Sepa***score***Sepa***=+#newvalue#2.5***IF***IFVAR***Sepa***level***Sepa***<***"
        u"Sepa***10",
        u"****Sepa****Sepa***",         // a marker that starts one star late
        u"***Sepa******Sepa***",        // two markers in a row: an empty part between them
        u"jump***Sepa***",              // a marker at the end: an empty last part
        u"***Sepa",                     // a marker cut short at the end
        u"<b>x</b><var>n</var>%#pin#%", // the closing start and the pin marker
        u"***IF******IF***x***I",       // conditions back to back
        u"aaaa",
    };
    for (const char16_t* n : needles) {
        const QString needle = QString::fromUtf16(n);
        for (const char16_t* t : texts) {
            const QString text = QString::fromUtf16(t);
            SCOPED_TRACE(needle.toStdString() + " in " + text.toStdString());
            for (qsizetype from = 0; from <= text.size() + 1; ++from)
                ASSERT_EQ(TextSearch::indexOf(text, needle, from), text.indexOf(needle, from))
                    << from;
            EXPECT_EQ(TextSearch::contains(text, needle), text.contains(needle));
            EXPECT_EQ(TextSearch::split(text, needle), text.split(needle));
        }
    }
    EXPECT_EQ(TextSearch::indexOf(u"abc", u""), -1) << "an empty needle is never found";
}
