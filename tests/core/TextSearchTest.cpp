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
    // A text longer than the blocks the search reads at once, with the needles near its end.
    const QString longText = QString(200, u'*') + QStringLiteral("Sepa***IF***</%#pin#%a*") +
                             QString(70, u'x') + QStringLiteral("***Sepa**");
    QStringList allTexts{longText};
    for (const char16_t* t : texts)
        allTexts << QString::fromUtf16(t);
    for (const char16_t* n : needles) {
        const QString needle = QString::fromUtf16(n);
        for (const QString& text : allTexts) {
            SCOPED_TRACE(needle.toStdString() + " in " + text.toStdString());
            for (qsizetype from = 0; from <= text.size() + 1; ++from)
                ASSERT_EQ(TextSearch::indexOf(text, needle, from), text.indexOf(needle, from))
                    << from;
            EXPECT_EQ(TextSearch::contains(text, needle), text.contains(needle));
            EXPECT_EQ(TextSearch::split(text, needle), text.split(needle));
            for (const QString replacement : {"", "-", "<longer than any needle>"}) {
                EXPECT_EQ(TextSearch::replaced(text, needle, replacement, 1 << 20),
                          QString(text).replace(needle, replacement))
                    << replacement.toStdString();
            }
        }
    }
    EXPECT_EQ(TextSearch::indexOf(u"abc", u""), -1) << "an empty needle is never found";
}

// A replacement of many characters for each of many needles gives no more than the limit: the
// text as far as it reaches, the rest cut off.
TEST(TextSearch, AReplacementStopsAtTheLimit) {
    const QString text = QStringLiteral("a<v>b<v>c<v>d");
    const struct {
        qsizetype limit;
        const char* result;
    } cases[] = {
        {100, "a123b123c123d"},
        {13, "a123b123c123d"},
        {6, "a123b1"},
        {4, "a123"},
        {1, "a"},
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextSearch::replaced(text, u"<v>", u"123", c.limit), QString::fromUtf8(c.result))
            << c.limit;
    EXPECT_EQ(TextSearch::replaced(text, u"<v>", u"", 2), QStringLiteral("ab"));

    // Many needles, each replaced by a text of megabytes, cost the limit, not their product.
    const QString many = QStringLiteral("<v>").repeated(1 << 20);
    const QString megabytes(qsizetype(4) << 20, u'm');
    const QString cut = TextSearch::replaced(many, u"<v>", megabytes, qsizetype(8) << 20);
    EXPECT_EQ(cut.size(), qsizetype(8) << 20);
    EXPECT_EQ(cut.count(u'm'), cut.size());
}
