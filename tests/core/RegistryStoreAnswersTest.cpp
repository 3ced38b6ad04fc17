/*
 * Checks the registry values that are answered from the running system when the store holds none
 * of its own: version and processor data, shell folders and file classes. Each fixture test gets a
 * temporary home, points the XDG variables at it and reads through a RegistryStore whose file lies
 * there. A stored value takes precedence over an answer, and deleting it uncovers the answer
 * again. The table tests instead call the parsers of MachineRegistryAnswers directly on fixed
 * texts.
 */
#include "core/MachineRegistryAnswers.h"
#include "core/RegistryStore.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

const QString kVersionKey =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
const QString kProcessorKey =
    QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0");
const QString kShellFolders = QStringLiteral(
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Points the XDG folders at a temporary home for the test and puts them back after it.
class ScopedXdgHome {
  public:
    explicit ScopedXdgHome(const QString& root) {
        set("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
        set("XDG_DATA_HOME", root + QStringLiteral("/data"));
        set("XDG_CACHE_HOME", root + QStringLiteral("/cache"));
    }
    // An unset variable was saved as a null QByteArray and is unset again; one that was set but
    // empty is not null and is put back as empty.
    ~ScopedXdgHome() {
        for (const auto& [name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }

  private:
    // Saves the old value before overwriting it, as the destructor has only m_saved to go by. The
    // folder is created too, which lets a test write config/user-dirs.dirs without making it
    // first.
    void set(const char* name, const QString& value) {
        m_saved.emplace_back(QByteArray(name), qgetenv(name));
        QDir().mkpath(value);
        qputenv(name, QFile::encodeName(value));
    }
    std::vector<std::pair<QByteArray, QByteArray>> m_saved;
};

// Members are built in the order declared: xdg needs the path of home, and store is created with
// the variables already redirected. They are destroyed in reverse, so the environment is restored
// before home goes.
class RegistryAnswersTest : public ::testing::Test {
  protected:
    test::TempFolder home;
    ScopedXdgHome xdg{home.path()};
    RegistryStore store{home.file(QStringLiteral("registry.ini"))};

    QString text(const QString& key, const QString& name) {
        const RegistryStore::Read read = store.queryValue(key, name);
        return read.ok() ? read.value.text : QStringLiteral("<none>");
    }
};

} // namespace

TEST_F(RegistryAnswersTest, WindowsVersionValues) {
    EXPECT_EQ(text(kVersionKey, QStringLiteral("CurrentVersion")), QStringLiteral("6.3"));
    EXPECT_EQ(text(kVersionKey.toLower(), QStringLiteral("currentversion")), QStringLiteral("6.3"));
    // The expected name is computed from this machine's own file, with /usr/lib as the fallback,
    // so the test is not tied to one distribution.
    QByteArray osRelease = test::readFile(QStringLiteral("/etc/os-release"));
    if (osRelease.isEmpty()) osRelease = test::readFile(QStringLiteral("/usr/lib/os-release"));
    EXPECT_EQ(text(kVersionKey, QStringLiteral("ProductName")),
              MachineRegistryAnswers::productNameFrom(osRelease));
    EXPECT_FALSE(text(kVersionKey, QStringLiteral("ProductName")).isEmpty());
    EXPECT_EQ(text(kVersionKey, QStringLiteral("RegisteredOwner")),
              MachineRegistryAnswers::accountName());
    EXPECT_FALSE(MachineRegistryAnswers::accountName().isEmpty());
    // Values the machine has no answer for are missing, under a key that exists.
    EXPECT_EQ(store.queryValue(kVersionKey, u"CSDVersion").error, RegistryError::NotFound);
    EXPECT_EQ(store.queryValue(kVersionKey, u"RegisteredOrganization").error,
              RegistryError::NotFound);
    // The parents on the way to an answered key exist as well, though nothing was created in the
    // store.
    for (const QString& key :
         {QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE"),
          QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft"), kVersionKey,
          QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE"), kProcessorKey, kShellFolders})
        EXPECT_TRUE(store.keyExists(key)) << key.toStdString();
    EXPECT_FALSE(store.keyExists(kVersionKey + QStringLiteral("\\Deeper")));
    EXPECT_FALSE(store.keyExists(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Other"));
}

TEST_F(RegistryAnswersTest, ProcessorName) {
    const QString name = text(kProcessorKey, QStringLiteral("Processornamestring"));
    EXPECT_EQ(name, MachineRegistryAnswers::processorNameFrom(
                        test::readFile(QStringLiteral("/proc/cpuinfo"))));
    EXPECT_FALSE(name.isEmpty());
}

// PRETTY_NAME wins over NAME, with single, double or no quotes, and an escaped quote inside double
// quotes becomes a plain one. A commented-out line does not count, so that case falls back to
// NAME, and empty input gives Linux.
TEST(MachineRegistryAnswers, ProductNameTable) {
    const struct {
        const char* osRelease;
        const char* product;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Single quoted'\n", "Single quoted"},
        {"PRETTY_NAME=Unquoted\n", "Unquoted"},
        {"PRETTY_NAME=\"With \\\"escapes\\\"\"\n", "With \"escapes\""},
        {"# PRETTY_NAME=\"comment\"\nNAME=Fedora\n", "Fedora"},
        {"", "Linux"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MachineRegistryAnswers::productNameFrom(c.osRelease),
                  QString::fromUtf8(c.product))
            << c.osRelease;
}

// The first model name is taken and its double space shrinks to one. The lower-case processor line
// holds just an index and is not used as the name, while the Processor and cpu lines supply it
// where model name is lacking.
TEST(MachineRegistryAnswers, ProcessorNameTable) {
    const struct {
        const char* cpuinfo;
        const char* name;
    } cases[] = {
        {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM)  i7 CPU @ "
         "2.80GHz\n"
         "processor\t: 1\nmodel name\t: second\n",
         "Intel(R) Core(TM) i7 CPU @ 2.80GHz"},
        {"Processor\t: ARMv7 Processor rev 4 (v7l)\nBogoMIPS\t: 38.40\n",
         "ARMv7 Processor rev 4 (v7l)"},
        {"cpu\t\t: POWER9 (raw), altivec supported\n", "POWER9 (raw), altivec supported"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MachineRegistryAnswers::processorNameFrom(c.cpuinfo), QString::fromUtf8(c.name));
    EXPECT_FALSE(MachineRegistryAnswers::processorNameFrom("").isEmpty());
}

// Desktop and the GUID row are set by the file written here. Documents, pictures and the like are
// compared with what QStandardPaths reports under the same environment, and the remaining rows lie
// in the redirected config, data and cache folders.
TEST_F(RegistryAnswersTest, ShellFoldersFromXdg) {
    // The XDG user folders come from user-dirs.dirs in the configuration home.
    const QString desk = home.file(QStringLiteral("My Desk"));
    const QString down = home.file(QStringLiteral("Downloads here"));
    QFile dirs(home.file(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DESKTOP_DIR=\"%1\"\nXDG_DOWNLOAD_DIR=\"%2\"\n")
                   .arg(desk, down)
                   .toUtf8());
    // Closing flushes the buffered text to disk; without it the lookups below could read an empty
    // or partial file.
    dirs.close();

    const struct {
        const char16_t* name;
        QString expected;
    } cases[] = {
        {u"Desktop", desk},
        {u"{374DE290-123F-4565-9164-39C4925E467B}", down},
        {u"Personal", QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)},
        {u"My Pictures", QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)},
        {u"My Music", QStandardPaths::writableLocation(QStandardPaths::MusicLocation)},
        {u"My Video", QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)},
        {u"Templates", QStandardPaths::writableLocation(QStandardPaths::TemplatesLocation)},
        {u"AppData", home.file(QStringLiteral("config"))},
        {u"Local AppData", home.file(QStringLiteral("data"))},
        {u"Fonts", home.file(QStringLiteral("data/fonts"))},
        {u"Cache", home.file(QStringLiteral("cache"))},
        {u"Programs", home.file(QStringLiteral("data/applications"))},
        {u"Start Menu", home.file(QStringLiteral("data/applications"))},
        {u"Startup", home.file(QStringLiteral("config/autostart"))},
        {u"local appdata", home.file(QStringLiteral("data"))},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(text(kShellFolders, name), c.expected) << name.toStdString();
        EXPECT_FALSE(c.expected.endsWith(u'/'));
    }
    // Folders Linux lacks have no value.
    for (const char16_t* lacking :
         {u"Administrative Tools", u"Cookies", u"Favorites", u"History", u"NetHood", u"PrintHood",
          u"Recent", u"SendTo", u"NoSuchFolder"})
        EXPECT_EQ(store.queryValue(kShellFolders, QStringView(lacking)).error,
                  RegistryError::NotFound);
}

// setValue works here without createKey because an answered key counts as existing. Desktop hides
// an answer, while Cookies supplies a value where there is none.
TEST_F(RegistryAnswersTest, StoredValuesWinOverAnswers) {
    ASSERT_EQ(store.setValue(kShellFolders, u"Desktop",
                             RegistryValue::fromText(QStringLiteral("/my/desk"))),
              0);
    ASSERT_EQ(store.setValue(kShellFolders, u"Cookies",
                             RegistryValue::fromText(QStringLiteral("/cookies"))),
              0);
    EXPECT_EQ(text(kShellFolders, QStringLiteral("Desktop")), QStringLiteral("/my/desk"));
    EXPECT_EQ(text(kShellFolders, QStringLiteral("Cookies")), QStringLiteral("/cookies"));
    // Other answers of the key stay.
    EXPECT_EQ(text(kShellFolders, QStringLiteral("Cache")), home.file(QStringLiteral("cache")));
    ASSERT_EQ(store.setValue(kVersionKey, u"CurrentVersion",
                             RegistryValue::fromText(QStringLiteral("10.0"))),
              0);
    EXPECT_EQ(text(kVersionKey, QStringLiteral("CurrentVersion")), QStringLiteral("10.0"));
    // Deleting the stored value brings the answer back; an answer itself cannot be deleted.
    EXPECT_EQ(store.deleteValue(kVersionKey, u"CurrentVersion"), 0);
    EXPECT_EQ(text(kVersionKey, QStringLiteral("CurrentVersion")), QStringLiteral("6.3"));
    // The stored 10.0 is gone by now, so this call meets the answer itself and is refused.
    EXPECT_EQ(store.deleteValue(kVersionKey, u"CurrentVersion"), RegistryError::AccessDenied);
    EXPECT_EQ(store.deleteKey(kProcessorKey), RegistryError::AccessDenied);
}

// A class is looked up in two steps: the default value of .txt names the type text/plain, and the
// key of that name holds its description. A null name asks for the default value.
TEST_F(RegistryAnswersTest, ClassesRootFromMimeDatabase) {
    const QString className = text(QStringLiteral("HKEY_CLASSES_ROOT\\.txt"), QString());
    EXPECT_EQ(className, QStringLiteral("text/plain"));
    EXPECT_EQ(text(QStringLiteral("HKEY_CLASSES_ROOT\\.TXT"), QString()),
              QStringLiteral("text/plain"));
    EXPECT_EQ(text(QStringLiteral("HKEY_CLASSES_ROOT\\.txt"), QStringLiteral("Content Type")),
              QStringLiteral("text/plain"));
    const QString description = text(QStringLiteral("HKEY_CLASSES_ROOT\\text/plain"), QString());
    EXPECT_FALSE(description.isEmpty());
    EXPECT_NE(description, QStringLiteral("<none>"));
    EXPECT_TRUE(store.keyExists(u"HKEY_CLASSES_ROOT\\.png"));
    // No answer exists for an unknown extension, an unknown type or a key below a class. This also
    // shows that .zzz is absent before it is created further down.
    EXPECT_FALSE(store.keyExists(u"HKEY_CLASSES_ROOT\\.zzz"));
    EXPECT_FALSE(store.keyExists(u"HKEY_CLASSES_ROOT\\nosuch/type"));
    EXPECT_FALSE(store.keyExists(u"HKEY_CLASSES_ROOT\\.txt\\shell"));
    // A class the project registers in the store is read from there.
    ASSERT_EQ(store.createKey(u"HKEY_CLASSES_ROOT\\.zzz"), 0);
    // An empty name and a null one both mean the default value: this call writes through the first
    // and the check below reads through the second.
    ASSERT_EQ(store.setValue(u"HKEY_CLASSES_ROOT\\.zzz", u"",
                             RegistryValue::fromText(QStringLiteral("zzzfile"))),
              0);
    EXPECT_EQ(text(QStringLiteral("HKEY_CLASSES_ROOT\\.zzz"), QString()),
              QStringLiteral("zzzfile"));
}
