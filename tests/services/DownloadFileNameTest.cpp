/*
 * Checks how a download's file name is taken from its address: a table covers separators, escapes
 * and the fallback name "download", and two further tests cover the cut of long names.
 */
#include "services/DownloadFileName.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct NameCase {
    const char* label;
    const char* address;
    const char* expected;
};

class DownloadFileNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(DownloadFileNameTable, GivesTheSafeLastSegment) {
    EXPECT_EQ(DownloadFileName::fromAddress(QString::fromUtf8(GetParam().address)),
              QString::fromUtf8(GetParam().expected));
}

// Escapes are decoded before the last segment is taken: "..%2F..%2Fetc%2Fpasswd" becomes
// "../../etc/passwd" and gives "passwd". The query goes first, so the slashes in "x=/etc/passwd"
// do not count.
const NameCase kNames[] = {
    {"plain", "http://example.test/files/setup.exe", "setup.exe"},
    {"query_and_fragment", "https://example.test/get/report.pdf?id=4&x=/etc/passwd#top",
     "report.pdf"},
    {"trailing_slash", "http://example.test/folder/", "download"},
    {"host_only", "http://example.test", "download"},
    {"dot_dot_segment", "http://example.test/a/..", "download"},
    {"encoded_traversal", "http://example.test/x/..%2F..%2Fetc%2Fpasswd", "passwd"},
    {"encoded_dot_dot", "http://example.test/x/%2E%2E", "download"},
    {"backslash", "http://example.test/x/..\\..\\evil.sh", "evil.sh"},
    {"unicode", "http://example.test/d/%C3%BCbersicht%20%E6%97%A5.txt", "übersicht 日.txt"},
    {"control_characters", "http://example.test/a%0Ab%00c.txt", "abc.txt"},
    {"blanks_only", "http://example.test/%20%20", "download"},
    {"empty", "", "download"},
};

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Addresses, DownloadFileNameTable, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(DownloadFileName, LongNamesAreCutToWhatAFileSystemTakes) {
    const QString name =
        DownloadFileName::fromAddress(QStringLiteral("http://h/") + QString(300, u'\u00e9'));
    // The limit counts UTF-8 bytes, not characters. This letter takes two, so 127 of them make 254
    // bytes and one more would make 256.
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_EQ(name, QString(127, u'\u00e9'));

    // A blank where the cut falls is at the end of the name, and goes like any trailing blank.
    EXPECT_EQ(DownloadFileName::fromAddress(QStringLiteral("http://h/") + QString(254, u'a') +
                                            QStringLiteral(" b")),
              QString(254, u'a'));
    // A pair of surrogates is kept or dropped whole.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    // The clef takes four bytes in UTF-8: 253 + 4 = 257 passes the limit, so the name ends before
    // it.
    EXPECT_EQ(
        DownloadFileName::fromAddress(QStringLiteral("http://h/") + QString(253, u'a') + clef),
        QString(253, u'a'));
}

TEST(DownloadFileName, AnAddressOfAMegabyteGivesItsNameAtOnce) {
    // Cut character by character with a new encoding each time, such a name took hours.
    const QString address = QStringLiteral("http://h/") + QString(1 << 20, u'n');
    EXPECT_EQ(DownloadFileName::fromAddress(address), QString(255, u'n'));
}

} // namespace
} // namespace korvane
