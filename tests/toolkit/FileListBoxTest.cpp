#include "toolkit/FileListBox.h"
#include "toolkit/FileNamePattern.h"

#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(FileNamePattern, WildcardsSeparatedBySemicolonsIgnoreCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.pdf", "a.pdf", true},
        {"*.pdf", "B.PDF", true},
        {"*.pdf", "readme.txt", false},
        {"*.pdf;*.txt", "readme.txt", true},
        {"*.pdf ; *.TXT", "x.txt", true},
        {"*.*", "noextension", true},
        {"*.*", "a.b.c", true},
        {"?.pdf", "ab.pdf", false},
        {"?.pdf", "a.pdf", true},
        {"", "a.pdf", false},
        {"report*", "Report.pdf.pdf", true},
        {"*.pdf", "a.pdfx", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNamePattern(c.pattern).matches(c.name), c.matches)
            << c.pattern << " " << c.name;
}

TEST(FileNamePattern, PatternsOfMegabytesAreReadInABoundedPart) {
    // Every warning Qt gives while the patterns are made and tried: an expression that fails to
    // compile is reported, with the whole expression, for every name it is tried on.
    static int warnings = 0;
    warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString&) { ++warnings; });
    const QString huge(qsizetype(4) << 20, u'x');
    // An item of megabytes after a short one: the short one still matches, the long one is
    // never made an expression.
    const FileNamePattern tail(QStringLiteral("*.pdf;") + huge);
    EXPECT_TRUE(tail.matches("a.pdf"));
    EXPECT_FALSE(tail.matches("b.txt"));
    // A run of stars matches what one star matches.
    EXPECT_TRUE(FileNamePattern(QString(4000, u'*') + QStringLiteral(".txt")).matches("a.txt"));
    // An item cut by the limit is not read as a shorter one.
    EXPECT_FALSE(FileNamePattern(QString(4092, u'x') + QStringLiteral(";*.txt")).matches("a.t"));
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 0);
}

TEST(FileListBox, ListsMatchingFilesOfACaseInsensitivePath) {
    test::TempFolder folder;
    folder.write("Docs/Manuals/a.pdf", "1");
    folder.write("Docs/Manuals/B.PDF", "2");
    folder.write("Docs/Manuals/readme.txt", "3");
    folder.write("Docs/Manuals/.hidden.pdf", "4");
    QDir(folder.path()).mkpath("Docs/Manuals/sub.pdf");

    FileListBox files;
    files.setPattern("*.pdf");
    ASSERT_TRUE(files.setPath(folder.path() + "\\docs\\MANUALS"));
    EXPECT_EQ(files.Path(), folder.path() + "/Docs/Manuals");
    ASSERT_EQ(files.ListCount(), 2);
    EXPECT_EQ(files.List(0), "a.pdf");
    EXPECT_EQ(files.List(1), "B.PDF");
    EXPECT_FALSE(files.List(2).has_value());
    EXPECT_EQ(files.FileName(), "");
    EXPECT_TRUE(files.setListIndex(1));
    EXPECT_EQ(files.FileName(), "B.PDF");

    files.setHidden(true);
    EXPECT_EQ(files.ListCount(), 3);
    files.setPattern("*.*");
    EXPECT_EQ(files.ListCount(), 4);
}

TEST(FileListBox, AMissingFolderIsRefusedAndTheListKept) {
    test::TempFolder folder;
    folder.write("one.txt", "1");
    FileListBox files;
    ASSERT_TRUE(files.setPath(folder.path()));
    EXPECT_FALSE(files.setPath(folder.path() + "/nowhere"));
    EXPECT_FALSE(files.letProperty("Path", folder.file("one.txt")));
    EXPECT_EQ(files.Path(), folder.path());
    EXPECT_EQ(files.ListCount(), 1);
}

} // namespace
} // namespace korvane
