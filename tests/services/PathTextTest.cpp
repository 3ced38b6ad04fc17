/*
 * Tests the handling of paths as text and the lookups on disk. Path splitting and the closing
 * backslash are plain string work on fixed texts; the other tests create real files or set TMPDIR
 * to a temporary folder. FileExists accepts mixed separators and any letter case, and then asks
 * for a normal, visible file.
 */
#include "services/PathText.h"

#include "services/TempRegistryHome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace korvane;

TEST(PathText, GetPathPartTable) {
    // Part 0 is the root, 1 the folder with its backslash, 2 the file name, 3 the name without
    // extension, 4 the extension in lower case and 5 the path without extension; 6 and -1 give an
    // empty text. The split goes by the last dot and the last backslash. In "C:\dir.old\readme"
    // that dot lies in the folder name, so part 4 is ".old\readme", part 5 "C:\dir" and part 3
    // empty. A bare "readme.txt" has no backslash at all, which leaves parts 0 to 3 empty.
    const struct {
        const char16_t* path;
        int part;
        const char16_t* result;
    } cases[] = {
        {u"C:\\dir\\readme.TXT", 0, u"C:\\"},
        {u"C:\\dir\\readme.TXT", 1, u"C:\\dir\\"},
        {u"C:\\dir\\readme.TXT", 2, u"readme.TXT"},
        {u"C:\\dir\\readme.TXT", 3, u"readme"},
        {u"C:\\dir\\readme.TXT", 4, u".txt"},
        {u"C:\\dir\\readme.TXT", 5, u"C:\\dir\\readme"},
        {u"C:\\dir\\readme.TXT", 6, u""},
        {u"C:\\dir\\readme.TXT", -1, u""},
        {u"C:\\dir.old\\readme", 4, u".old\\readme"},
        {u"C:\\dir.old\\readme", 3, u""},
        {u"C:\\dir.old\\readme", 5, u"C:\\dir"},
        {u"C:\\dir.old\\readme", 2, u"readme"},
        {u"readme.txt", 0, u""},
        {u"readme.txt", 1, u""},
        {u"readme.txt", 2, u""},
        {u"readme.txt", 3, u""},
        {u"readme.txt", 4, u".txt"},
        {u"readme.txt", 5, u"readme"},
        {u"x:\\", 0, u"x:\\"},
        {u"dir\\x:\\y", 0, u"dir"}, // ":\" anywhere: the first three characters
        {u"C:\\dir\\.profile", 3, u""},
        {u"C:\\dir\\.profile", 4, u".profile"},
        {u"C:\\dir\\noext", 4, u""},
        {u"C:\\dir\\noext", 5, u""},
        {u"", 0, u""},
        {u"", 4, u""},
        {u"\\\\server\\share\\a.b.C", 4, u".c"},
        {u"\\\\server\\share\\a.b.C", 3, u"a.b"},
        {u"\\\\server\\share\\a.b.C", 1, u"\\\\server\\share\\"},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        EXPECT_EQ(PathText::GetPathPart(path, c.part), QString::fromUtf16(c.result))
            << path.toStdString() << " part " << c.part;
    }
    // Positions beyond the 16-bit range fail the call.
    const QString huge = QString(40000, u'a') + QStringLiteral("\\b.txt");
    // The backslash sits at index 40,000, above 32,767, so even the extension near the end comes
    // back empty.
    EXPECT_EQ(PathText::GetPathPart(huge, 4), QString());
}

TEST(PathText, AddBackslash) {
    EXPECT_EQ(PathText::AddBackslash(QString()), QStringLiteral("\\"));
    EXPECT_EQ(PathText::AddBackslash(QStringLiteral("C:\\dir")), QStringLiteral("C:\\dir\\"));
    EXPECT_EQ(PathText::AddBackslash(QStringLiteral("C:\\dir\\")), QStringLiteral("C:\\dir\\"));
    EXPECT_EQ(PathText::AddBackslash(QStringLiteral("/tmp")), QStringLiteral("/tmp\\"));
    // Only a backslash counts as a closing separator, so a slash gets one added behind it.
    EXPECT_EQ(PathText::AddBackslash(QStringLiteral("/tmp/")), QStringLiteral("/tmp/\\"));
}

TEST(PathText, GetTempFolder) {
    test::TempFolder folder;
    test::ScopedEnvironment env;
    env.set("TMPDIR", QFile::encodeName(folder.path() + QStringLiteral("/")));
    // The slash at the end of TMPDIR is dropped, so callers get the same text with both settings.
    EXPECT_EQ(PathText::GetTempFolder(), folder.path());
    env.set("TMPDIR", QFile::encodeName(folder.path()));
    EXPECT_EQ(PathText::GetTempFolder(), folder.path());
    EXPECT_EQ(PathText::GetTempFolder(), QDir::tempPath());
}

TEST(PathText, FileExists) {
    test::TempFolder folder;
    folder.write(QStringLiteral("readme.TXT"), "text");
    folder.write(QStringLiteral(".hidden"), "h");
    folder.write(QStringLiteral("Sub/inner.dat"), "d");
    folder.write(QStringLiteral("Sub/.only-hidden"), "h");
    // By its name this folder looks like a text file, but it must not count as one.
    QDir(folder.path()).mkpath(QStringLiteral("Empty/Folder.txt"));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(folder.file(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
    QFile::link(folder.file(QStringLiteral("readme.TXT")), folder.file(QStringLiteral("link.lnk")));

    const QString base = folder.path();
    const QString backslashed = QString(base).replace(u'/', u'\\');
    const struct {
        QString path;
        bool exists;
    } cases[] = {
        {QString(), false},
        {base + QStringLiteral("/readme.TXT"), true},
        {backslashed + QStringLiteral("\\readme.TXT"), true},
        {base + QStringLiteral("/README.txt"), true}, // letter case as the project wrote it
        {base + QStringLiteral("/SUB\\Inner.DAT"), true},
        {base + QStringLiteral("/readme.TXT/"), false},
        {base + QStringLiteral("/missing.txt"), false},
        {base, false}, // a folder
        {base + QStringLiteral("/Sub"), false},
        {base + QStringLiteral("/Sub\\"), false},
        {base + QStringLiteral("/.hidden"), false},  // hidden
        {base + QStringLiteral("/pipe.txt"), false}, // not a normal file
        {base + QStringLiteral("/link.lnk"), true},  // a link to a normal file
        {base + QStringLiteral("/*.txt"), true},     // readme.TXT; the folder and pipe do not count
        {base + QStringLiteral("/*.md"), false},
        {base + QStringLiteral("/read??.t?t"), true},
        {base + QStringLiteral("/read?.txt"), false},
        {base + QStringLiteral("/*"), true},
        {base + QStringLiteral("/Sub/*.dat"), true},
        {base + QStringLiteral("/sub/*.DAT"), true},
        {base + QStringLiteral("/Empty/*"), false},       // only a folder in it
        {base + QStringLiteral("/Sub/.only*"), false},    // hidden files are not found by patterns
        {base + QStringLiteral("/Su?/inner.dat"), false}, // patterns only in the last part
        {base + QStringLiteral("/[r]eadme.TXT"), false},  // "[" is not a pattern character
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathText::FileExists(c.path), c.exists) << c.path.toStdString();
}
