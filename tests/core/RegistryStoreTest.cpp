/*
 * Checks a registry kept in a text file, with keys and value names matched without regard to case
 * and errors returned as codes, 0 meaning success. Most tests work on path(), a file in a
 * temporary folder that is not there until a first successful write. A second RegistryStore on the
 * same path is how the tests show that data reached the file and that instances follow each
 * other's changes. The later tests turn to the file itself: how it is replaced, what happens when
 * it cannot be read or written, which hand-written lines are skipped and which limits hold.
 */
#include "core/RegistryStore.h"

#include "support/PeakMemory.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace korvane;

namespace {

class RegistryStoreTest : public ::testing::Test {
  protected:
    test::TempFolder folder;
    QString path() const { return folder.file(QStringLiteral("registry.ini")); }
};

const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\KorvaneTest");

// The struct starts zeroed, so a path that cannot be examined gives 0. A new number after a write
// means that another file now has the name.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

} // namespace

// The checks before the restore at the end are non-fatal, so a failing one does not return early
// and leave the variable changed for later tests.
TEST_F(RegistryStoreTest, DefaultFileFollowsXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    EXPECT_EQ(RegistryStore::defaultFilePath(),
              folder.path() + QStringLiteral("/korvane/registry.ini"));
    RegistryStore store;
    EXPECT_EQ(store.createKey(kKey), 0);
    EXPECT_TRUE(QFileInfo::exists(folder.path() + QStringLiteral("/korvane/registry.ini")));

    // Empty or relative: the ~/.config fallback.
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(RegistryStore::defaultFilePath(),
              QDir::homePath() + QStringLiteral("/.config/korvane/registry.ini"));
    qputenv("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(RegistryStore::defaultFilePath(),
              QDir::homePath() + QStringLiteral("/.config/korvane/registry.ini"));
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the two are restored differently.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(RegistryStoreTest, RootKeysAlwaysExist) {
    RegistryStore store(path());
    for (const QString& root : RegistryStore::rootNames())
        EXPECT_TRUE(store.keyExists(root)) << root.toStdString();
    EXPECT_TRUE(store.keyExists(u"hkey_current_user")); // the store itself ignores case
    // An unknown root and an empty key part get different errors: the second path has two
    // backslashes in a row.
    EXPECT_EQ(store.openKey(u"HKEY_MY_ROOT"), RegistryError::InvalidHandle);
    EXPECT_EQ(store.openKey(u"HKEY_CURRENT_USER\\\\x"), RegistryError::BadPathname);
    EXPECT_FALSE(QFileInfo::exists(path())); // reading creates nothing
}

TEST_F(RegistryStoreTest, CreateKeyMakesParentsAndIgnoresCase) {
    RegistryStore store(path());
    // Opened first to show that A\B is really missing; the single createKey call then makes its
    // missing parents too.
    EXPECT_EQ(store.openKey(kKey + QStringLiteral("\\A\\B")), RegistryError::NotFound);
    EXPECT_EQ(store.createKey(kKey + QStringLiteral("\\A\\B")), 0);
    EXPECT_TRUE(store.keyExists(kKey));
    EXPECT_TRUE(store.keyExists(kKey + QStringLiteral("\\a")));
    EXPECT_TRUE(store.keyExists(u"HKEY_CURRENT_USER\\SOFTWARE\\korvanetest\\A\\b"));
    EXPECT_EQ(store.createKey(kKey + QStringLiteral("\\a\\b")), 0);       // existing is fine
    EXPECT_EQ(store.subKeyNames(kKey), QStringList{QStringLiteral("A")}); // first spelling kept
}

TEST_F(RegistryStoreTest, TypedValuesRoundTrip) {
    RegistryStore store(path());
    ASSERT_EQ(store.createKey(kKey), 0);
    // Holds characters that the file format itself uses (=, %, brackets, ;) besides text outside
    // ASCII; %41 must come back as typed and not as A.
    const QString unicode = QStringLiteral("Grüße, 世界 😀 \"quoted\" a=b c\\d %41 [x] ;y");
    const QString multiline = QStringLiteral("line 1\nline 2\r\n\tline 3\n");
    const QString longText = QString(300, u'x') + QStringLiteral("end");
    // The explicit length is needed because the first byte is zero; without it the array would be
    // empty.
    const QByteArray bytes("\x00\x01\xff\x7f\x80", 5);

    struct Case {
        QString name;
        RegistryValue value;
    };
    // A null name is the default value of the key. Negative is the smallest 32-bit number, written
    // as -2147483647 - 1 because 2147483648 does not fit an int. Empty text and empty binary are
    // stored values, so reading them must succeed and not report a missing value.
    const Case cases[] = {
        {QStringLiteral("Text"), RegistryValue::fromText(QStringLiteral("plain"))},
        {QStringLiteral("Unicode"), RegistryValue::fromText(unicode)},
        {QStringLiteral("Lines"), RegistryValue::fromText(multiline)},
        {QStringLiteral("Long"), RegistryValue::fromText(longText)},
        {QStringLiteral("Blanks"), RegistryValue::fromText(QStringLiteral("  padded  "))},
        {QStringLiteral("Empty"), RegistryValue::fromText(QString())},
        {QString(), RegistryValue::fromText(QStringLiteral("default value"))},
        {QStringLiteral("name=with\\odd;[chars]%\n"), RegistryValue::fromText(QStringLiteral("v"))},
        {QStringLiteral("名前"), RegistryValue::fromText(QStringLiteral("値"))},
        {QStringLiteral("Number"), RegistryValue::fromDWord(42)},
        {QStringLiteral("Negative"), RegistryValue::fromDWord(-2147483647 - 1)},
        {QStringLiteral("Max"), RegistryValue::fromDWord(2147483647)},
        {QStringLiteral("Blob"), RegistryValue::fromBinary(bytes)},
        {QStringLiteral("EmptyBlob"), RegistryValue::fromBinary(QByteArray())},
    };
    for (const Case& c : cases)
        ASSERT_EQ(store.setValue(kKey, c.name, c.value), 0) << c.name.toStdString();

    // The same store, and a fresh store reading the file.
    RegistryStore other(path());
    // The first pass shows what the writer sees; the second has just the file to go by, so an
    // encoding mistake shows up there.
    for (RegistryStore* s : {&store, &other}) {
        for (const Case& c : cases) {
            const RegistryStore::Read read = s->queryValue(kKey, c.name);
            ASSERT_TRUE(read.ok()) << c.name.toStdString();
            EXPECT_TRUE(read.value == c.value) << c.name.toStdString();
        }
    }
    EXPECT_EQ(other.queryValue(kKey, u"TEXT").value.text, QStringLiteral("plain"));
}

TEST_F(RegistryStoreTest, KeyPartsWithOddCharactersRoundTrip) {
    RegistryStore store(path());
    // Backslashes split the path, so =, brackets, ;, %, accents and the spaces at both ends of the
    // last part land in key names and must survive the section header.
    const QString key = QStringLiteral("HKEY_USERS\\a=b\\[c]\\;d\\%e\\Ünï cødé\\ lead and trail ");
    ASSERT_EQ(store.createKey(key), 0);
    ASSERT_EQ(store.setValue(key, u"v", RegistryValue::fromDWord(7)), 0);
    RegistryStore other(path());
    EXPECT_TRUE(other.keyExists(key));
    EXPECT_EQ(other.queryValue(key, u"v").value.number, 7);
    EXPECT_EQ(other.subKeyNames(u"HKEY_USERS\\a=b\\[c]\\;d\\%e"),
              QStringList{QStringLiteral("Ünï cødé")});
}

// The inner scope ends the first store before the second is built, so the keys can come only from
// the file, even though they hold no values.
TEST_F(RegistryStoreTest, EmptyKeysPersist) {
    {
        RegistryStore store(path());
        ASSERT_EQ(store.createKey(kKey + QStringLiteral("\\Empty")), 0);
        ASSERT_EQ(store.createKey(u"HKEY_DYN_DATA\\Alone"), 0);
    }
    RegistryStore store(path());
    EXPECT_TRUE(store.keyExists(kKey + QStringLiteral("\\Empty")));
    EXPECT_TRUE(store.keyExists(u"HKEY_DYN_DATA\\alone"));
}

TEST_F(RegistryStoreTest, MissingKeyAndMissingValue) {
    RegistryStore store(path());
    ASSERT_EQ(store.createKey(kKey), 0);
    EXPECT_EQ(store.queryValue(kKey, u"nothing").error, RegistryError::NotFound);
    EXPECT_EQ(store.queryValue(kKey + QStringLiteral("\\Missing"), u"x").error,
              RegistryError::NotFound);
    EXPECT_EQ(store.queryValue(kKey, QString()).error, RegistryError::NotFound); // no default set
    // Writing a value does not create its key; the check after it shows that the refused call left
    // nothing behind.
    EXPECT_EQ(store.setValue(kKey + QStringLiteral("\\Missing"), u"x", RegistryValue::fromDWord(1)),
              RegistryError::NotFound);
    EXPECT_FALSE(store.keyExists(kKey + QStringLiteral("\\Missing")));
}

TEST_F(RegistryStoreTest, DeleteKeyRefusesKeysWithSubKeys) {
    RegistryStore store(path());
    ASSERT_EQ(store.createKey(kKey + QStringLiteral("\\Child")), 0);
    ASSERT_EQ(store.setValue(kKey, u"v", RegistryValue::fromText(QStringLiteral("x"))), 0);

    EXPECT_EQ(store.deleteKey(kKey), RegistryError::AccessDenied);
    EXPECT_TRUE(store.keyExists(kKey));
    EXPECT_EQ(store.deleteKey(kKey + QStringLiteral("\\CHILD")), 0);
    EXPECT_FALSE(store.keyExists(kKey + QStringLiteral("\\Child")));
    EXPECT_EQ(store.deleteKey(kKey + QStringLiteral("\\Child")), RegistryError::NotFound);
    EXPECT_EQ(store.deleteKey(kKey), 0); // values do not hold a key back
    EXPECT_FALSE(store.keyExists(kKey));
    EXPECT_TRUE(store.keyExists(u"HKEY_CURRENT_USER\\Software"));
    EXPECT_EQ(store.deleteKey(u"HKEY_CURRENT_USER"), RegistryError::AccessDenied);
}

TEST_F(RegistryStoreTest, DeleteValue) {
    RegistryStore store(path());
    ASSERT_EQ(store.createKey(kKey), 0);
    ASSERT_EQ(store.setValue(kKey, u"Name", RegistryValue::fromText(QStringLiteral("x"))), 0);
    EXPECT_EQ(store.deleteValue(kKey, u"NAME"), 0);
    EXPECT_EQ(store.queryValue(kKey, u"Name").error, RegistryError::NotFound);
    EXPECT_EQ(store.deleteValue(kKey, u"Name"), RegistryError::NotFound);
    EXPECT_EQ(store.deleteValue(kKey + QStringLiteral("\\Missing"), u"Name"),
              RegistryError::NotFound);
}

TEST_F(RegistryStoreTest, ValueKeepsFirstSpellingAndTakesNewType) {
    RegistryStore store(path());
    ASSERT_EQ(store.createKey(kKey), 0);
    ASSERT_EQ(store.setValue(kKey, u"MixedCase", RegistryValue::fromText(QStringLiteral("a"))), 0);
    // Finds MixedCase despite the other spelling, so the text a gives way to the number 5 and no
    // second value appears.
    ASSERT_EQ(store.setValue(kKey, u"mixedcase", RegistryValue::fromDWord(5)), 0);
    EXPECT_EQ(store.valueNames(kKey), QStringList{QStringLiteral("MixedCase")});
    EXPECT_TRUE(store.queryValue(kKey, u"MIXEDCASE").value == RegistryValue::fromDWord(5));
}

TEST_F(RegistryStoreTest, InstancesSeeEachOthersWrites) {
    // Both are built before the file exists, so the second has to notice a file that appears
    // later.
    RegistryStore first(path());
    RegistryStore second(path());
    ASSERT_EQ(first.createKey(kKey), 0);
    EXPECT_TRUE(second.keyExists(kKey));

    ASSERT_EQ(first.setValue(kKey, u"a", RegistryValue::fromText(QStringLiteral("1"))), 0);
    EXPECT_EQ(second.queryValue(kKey, u"a").value.text, QStringLiteral("1"));
    // Each write starts from what the other wrote: nothing is lost.
    ASSERT_EQ(second.setValue(kKey, u"b", RegistryValue::fromText(QStringLiteral("2"))), 0);
    // Meanwhile the other instance has added b. Saving from an older copy in memory would drop b
    // here.
    ASSERT_EQ(first.setValue(kKey, u"c", RegistryValue::fromText(QStringLiteral("3"))), 0);
    for (RegistryStore* s : {&first, &second}) {
        EXPECT_EQ(s->queryValue(kKey, u"a").value.text, QStringLiteral("1"));
        EXPECT_EQ(s->queryValue(kKey, u"b").value.text, QStringLiteral("2"));
        EXPECT_EQ(s->queryValue(kKey, u"c").value.text, QStringLiteral("3"));
    }
    ASSERT_EQ(second.deleteValue(kKey, u"a"), 0);
    EXPECT_EQ(first.queryValue(kKey, u"a").error, RegistryError::NotFound);
}

TEST_F(RegistryStoreTest, WritesReplaceTheFileAtomically) {
    RegistryStore store(path());
    ASSERT_EQ(
        store.setValue(u"HKEY_CURRENT_USER", u"v", RegistryValue::fromText(QStringLiteral("old"))),
        0);
    const QByteArray before = test::readFile(path());
    const ino_t inodeBefore = inodeOf(path());

    // A reader holding the old file keeps reading the old, whole content.
    QFile reader(path());
    // Opened before the second write: the open handle stays bound to the old file, whatever then
    // takes over its name.
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    ASSERT_EQ(
        store.setValue(u"HKEY_CURRENT_USER", u"v", RegistryValue::fromText(QStringLiteral("new"))),
        0);
    EXPECT_EQ(reader.readAll(), before);
    // The reader still holds the old file, so its inode number cannot have been reused for the new
    // one, which makes the comparison meaningful.
    EXPECT_NE(inodeOf(path()), inodeBefore); // a new file renamed over the old one

    // Nothing is left beside the file: no temporary file, no lock file.
    const QStringList entries = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(entries, QStringList{QStringLiteral("registry.ini")});
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST_F(RegistryStoreTest, UnreadableOrUnwritableStore) {
    // The store's file name is taken by a folder: it cannot be read, and is never replaced.
    const QString blocked = folder.file(QStringLiteral("blocked.ini"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    RegistryStore unreadable(blocked);
    // AccessDenied marks a store that is there but cannot be read, even for createKey; CantWrite
    // further down is for one that could not be saved.
    EXPECT_EQ(unreadable.createKey(kKey), RegistryError::AccessDenied);
    EXPECT_EQ(unreadable.openKey(kKey), RegistryError::AccessDenied);
    EXPECT_TRUE(unreadable.keyExists(u"HKEY_CURRENT_USER")); // roots are still there
    EXPECT_TRUE(QFileInfo(blocked).isDir());

    // The store's folder cannot be made (its parent is a file).
    test::TempFolder keep;
    const QString plainFile = keep.write(QStringLiteral("plain"), "x");
    RegistryStore unwritable(plainFile + QStringLiteral("/korvane/registry.ini"));
    EXPECT_EQ(unwritable.createKey(kKey), RegistryError::CantWrite);
    // A failed save must not leave the key, or the value below, visible in memory as if it were
    // stored.
    EXPECT_FALSE(unwritable.keyExists(kKey));
    EXPECT_EQ(unwritable.setValue(u"HKEY_CURRENT_USER", u"v", RegistryValue::fromDWord(1)),
              RegistryError::CantWrite);
    EXPECT_FALSE(unwritable.queryValue(u"HKEY_CURRENT_USER", u"v").ok());
}

TEST_F(RegistryStoreTest, FileFormatIsReadableAndTolerant) {
    test::TempFolder other;
    // Mixes line ends, an escaped = and several faulty lines. A faulty line or section is skipped
    // alone, without spoiling its neighbours.
    const QString file = other.write(QStringLiteral("registry.ini"),
                                     "; comment\n"
                                     "stray=line before any section\n"
                                     "[hkey_current_user\\Software\\Hand%3DWritten]\r\n"
                                     "text:Greeting=Hello%0Aworld\r\n"
                                     "dword:Count=4294967295\n"
                                     "binary:Blob=0aff\n"
                                     "binary:Odd=abc\n"
                                     "future:Thing=1\n"
                                     "no separator line\n"
                                     "[HKEY_NOWHERE\\x]\n"
                                     "text:lost=1\n"
                                     "[HKEY_USERS\\\\bad]\n"
                                     "text:lost=2\n");
    RegistryStore store(file);
    const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\Hand=Written");
    EXPECT_EQ(store.queryValue(key, u"greeting").value.text, QStringLiteral("Hello\nworld"));
    // 4294967295 is 2^32 - 1, which as a signed 32-bit number is -1.
    EXPECT_EQ(store.queryValue(key, u"Count").value.number, -1);
    EXPECT_EQ(store.queryValue(key, u"Blob").value.bytes, QByteArray("\x0a\xff", 2));
    // The text abc has an odd number of hex digits, and future is not a known type; neither line
    // becomes a value.
    EXPECT_FALSE(store.queryValue(key, u"Odd").ok());
    EXPECT_FALSE(store.queryValue(key, u"Thing").ok());
    // Greeting, Count and Blob remain. The two lost lines stand under rejected sections and are
    // not added to the last good key either.
    EXPECT_EQ(store.valueNames(key).size(), 3);
    EXPECT_EQ(store.subKeyNames(u"HKEY_USERS"), QStringList());
}

TEST_F(RegistryStoreTest, WrittenFileIsPlainText) {
    RegistryStore store(path());
    ASSERT_EQ(store.createKey(kKey), 0);
    ASSERT_EQ(store.setValue(kKey, u"a=b", RegistryValue::fromText(QStringLiteral("x\ny"))), 0);
    ASSERT_EQ(store.setValue(kKey, QString(), RegistryValue::fromDWord(-1)), 0);
    ASSERT_EQ(store.setValue(kKey, u"bin", RegistryValue::fromBinary(QByteArray("\x01\xab", 2))),
              0);
    const QByteArray text = test::readFile(path());
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\KorvaneTest]\n")) << text.constData();
    // The = in the name becomes %3D, so the plain = can mark where the name ends; the line break
    // becomes %0A, which keeps the value on one line.
    EXPECT_TRUE(text.contains("text:a%3Db=x%0Ay\n")) << text.constData();
    // The default value has an empty name, so nothing stands between the colon and the equals
    // sign.
    EXPECT_TRUE(text.contains("dword:=-1\n")) << text.constData();
    EXPECT_TRUE(text.contains("binary:bin=01ab\n")) << text.constData();
    // Parents that hold nothing of their own get no section.
    EXPECT_FALSE(text.contains("[HKEY_CURRENT_USER\\Software]")) << text.constData();
}

TEST_F(RegistryStoreTest, KeysNestAtMost512LevelsDeep) {
    // A file with a key 100,000 levels deep before an ordinary one: the deep one is passed over,
    // the other reads, and the tree never grows deeper than the stack can walk.
    QByteArray deep = "[HKEY_CURRENT_USER";
    for (int i = 0; i < 100000; ++i)
        deep += "\\a";
    folder.write(QStringLiteral("registry.ini"),
                 deep +
                     "]\ntext:x=y\n[HKEY_CURRENT_USER\\Software\\KorvaneTest]\ntext:Name=kept\n");
    RegistryStore store(path());
    RegistryStore::Read read;
    const int64_t grown = test::PeakMemory::growthDuring(
        [&] { read = store.queryValue(kKey, QStringLiteral("Name")); });
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value.text, "kept");
    // Not even the first level a exists: the overlong section is dropped whole, not cut off at the
    // limit.
    EXPECT_EQ(store.openKey(QStringLiteral("HKEY_CURRENT_USER\\a")), RegistryError::NotFound);
    // A negative growth means the measurement failed. It needs its own check, since it would pass
    // the upper bound on the next line.
    ASSERT_GE(grown, 0) << "the peak memory could not be read";
    EXPECT_LT(grown, test::PeakMemory::kGiB);

    // Builds a key that many levels below the root, which is not counted: levels(2) is
    // HKEY_CURRENT_USER\k\k.
    const auto levels = [](int count) {
        QString key = QStringLiteral("HKEY_CURRENT_USER");
        for (int i = 0; i < count; ++i)
            key += QStringLiteral("\\k");
        return key;
    };
    // 513 levels is one too many and is refused as a bad path, for opening as well, where a merely
    // missing key would give NotFound. 512 is still allowed.
    EXPECT_EQ(store.createKey(levels(513)), RegistryError::BadPathname);
    EXPECT_EQ(store.openKey(levels(513)), RegistryError::BadPathname);
    ASSERT_EQ(store.createKey(levels(512)), 0);
    EXPECT_TRUE(RegistryStore(path()).keyExists(levels(512))) << "written and read back";
}

TEST_F(RegistryStoreTest, AnOversizedStoreIsNeitherReadNorWrittenOver) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Grows the empty file to 67,108,865 bytes, one more than 64 MiB, without writing any content.
    ASSERT_TRUE(file.resize(qint64(64) * 1024 * 1024 + 1));
    file.close();
    RegistryStore store(path());
    EXPECT_EQ(store.queryValue(kKey, QStringLiteral("Name")).error, RegistryError::AccessDenied);
    EXPECT_EQ(store.createKey(kKey), RegistryError::AccessDenied);
    // The unchanged size shows that the refused createKey did not replace the large file with a
    // small new one.
    EXPECT_EQ(QFileInfo(path()).size(), qint64(64) * 1024 * 1024 + 1);
}

TEST(RegistryStoreNames, EncodeDecodeTable) {
    // A typed %41 becomes %2541 because the percent sign is itself encoded; decoding then gives
    // %41 back, not A. Control characters and the format's own signs are encoded, while text
    // outside ASCII stays readable.
    const struct {
        const char16_t* plain;
        const char16_t* encoded;
    } cases[] = {
        {u"plain", u"plain"},
        {u"a=b", u"a%3Db"},
        {u"a\\b", u"a%5Cb"},
        {u"100%", u"100%25"},
        {u"[x]", u"%5Bx%5D"},
        {u";c", u"%3Bc"},
        {u"l1\nl2\r", u"l1%0Al2%0D"},
        {u"tab\t", u"tab%09"},
        {u"Ünï 😀", u"Ünï 😀"},
        {u"%41", u"%2541"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        const QString plain = QString::fromUtf16(c.plain);
        EXPECT_EQ(RegistryStore::encodeName(plain), QString::fromUtf16(c.encoded))
            << plain.toStdString();
        EXPECT_EQ(RegistryStore::decodeName(RegistryStore::encodeName(plain)), plain)
            << plain.toStdString();
    }
}
