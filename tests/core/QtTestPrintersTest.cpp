/*
 * Checks that Google Test shows QString and QStringList values as quoted, escaped text, both in
 * failure messages and through PrintToString.
 */
#include <QString>
#include <QStringList>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// A failed comparison of Qt's texts says the texts, as quoted text.

namespace {

TEST(QtTestPrinters, AFailedComparisonOfTextsPrintsTheTexts) {
    // The macro passes only when the inner comparison yields one non-fatal failure whose message
    // holds the given text, so this deliberate mismatch does not fail the test.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QString("Grüße"), QString("Gruesse")), "Which is: \"Grüße\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringList({"page", "Grüße"}), QStringList({"page"})),
                            "Which is: { \"page\", \"Grüße\" }");
}

TEST(QtTestPrinters, QuotesAndControlCharactersAreEscaped) {
    const struct {
        QString text;
        const char* printed;
    } cases[] = {{"", "\"\""},
                 {"say \"hi\"", "\"say \\\"hi\\\"\""},
                 {"a\\b", "\"a\\\\b\""},
                 {"one\r\ntwo\t", "\"one\\r\\ntwo\\t\""},
                 {QString(QChar(1)), "\"\\x01\""}};
    for (const auto& c : cases)
        EXPECT_EQ(::testing::PrintToString(c.text), c.printed) << c.printed;
    EXPECT_EQ(::testing::PrintToString(QStringList()), "{}");
}

} // namespace
