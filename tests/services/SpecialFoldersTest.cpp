/*
 * Checks where the special folders come from. With nothing stored they follow Qt's standard paths
 * and the XDG variables that the fixture points into its temporary home, and folders with no
 * counterpart on Linux are empty. A value stored under the shell folders key takes precedence and
 * is read again on each call. The temporary folder is decided by environment variables instead.
 */
#include "services/SpecialFolders.h"

#include "core/RegistryStore.h"
#include "services/TempRegistryHome.h"

#include <QDir>

#include <QStandardPaths>

using namespace korvane;

namespace {
class SpecialFoldersTest : public test::TempRegistryHomeTest {};
} // namespace

TEST_F(SpecialFoldersTest, FoldersFromXdg) {
    SpecialFolders folders;
    const QString data = home.file(QStringLiteral("data"));
    EXPECT_EQ(folders.Desktop(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(folders.Personal(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(folders.MyPictures(),
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    EXPECT_EQ(folders.download(),
              QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    EXPECT_EQ(folders.Templates(),
              QStandardPaths::writableLocation(QStandardPaths::TemplatesLocation));
    // AppData is the XDG configuration folder itself, while LocalAppData is the data folder, which
    // also holds the fonts and the applications.
    EXPECT_EQ(folders.AppData(), home.file(QStringLiteral("config")));
    EXPECT_EQ(folders.LocalAppData(), data);
    EXPECT_EQ(folders.Fonts(), data + QStringLiteral("/fonts"));
    EXPECT_EQ(folders.Cache(), home.file(QStringLiteral("cache")));
    EXPECT_EQ(folders.Programs(), data + QStringLiteral("/applications"));
    EXPECT_EQ(folders.StartMenu(), data + QStringLiteral("/applications"));
    EXPECT_EQ(folders.Startup(), home.file(QStringLiteral("config/autostart")));
    // Paths carry no trailing "/", so callers have to add a separator before a file name. This
    // applies to the computed paths; a stored one keeps its ending, as a later test shows.
    for (const QString& path :
         {folders.Desktop(), folders.Personal(), folders.Fonts(), folders.download()}) {
        EXPECT_FALSE(path.isEmpty());
        EXPECT_FALSE(path.endsWith(u'/')) << path.toStdString();
    }
}

// Comparing with QString() accepts null and empty strings alike, since Qt treats them as equal.
TEST_F(SpecialFoldersTest, FoldersLinuxLacksAreEmpty) {
    SpecialFolders folders;
    EXPECT_EQ(folders.AddTools(), QString());
    EXPECT_EQ(folders.Cookies(), QString());
    EXPECT_EQ(folders.Favorites(), QString());
    EXPECT_EQ(folders.History(), QString());
    EXPECT_EQ(folders.NetHood(), QString());
    EXPECT_EQ(folders.PrintHood(), QString());
    EXPECT_EQ(folders.Recent(), QString());
    EXPECT_EQ(folders.SendTo(), QString());
}

TEST_F(SpecialFoldersTest, StoredValuesAreReturnedAsStoredAndReadAfresh) {
    SpecialFolders folders;
    RegistryStore& store = RegistryStore::shared();
    const QString key = SpecialFolders::shellFoldersKey();
    ASSERT_EQ(store.setValue(key, u"Desktop",
                             RegistryValue::fromText(QStringLiteral("C:\\Users\\me\\Desktop\\"))),
              0);
    EXPECT_EQ(folders.Desktop(),
              QStringLiteral("C:\\Users\\me\\Desktop\\")); // the trailing "\" stays
    // The lower-case name overwrites the value stored as "Desktop" above, because value names
    // match without regard to case. The same folders object then has to return the new path.
    ASSERT_EQ(
        store.setValue(key, u"desktop", RegistryValue::fromText(QStringLiteral("/elsewhere"))), 0);
    EXPECT_EQ(folders.Desktop(), QStringLiteral("/elsewhere")); // nothing is cached
    // SendTo is empty when nothing is stored, so this shows that a stored value also fills a
    // folder Linux lacks.
    ASSERT_EQ(store.setValue(key, u"SendTo", RegistryValue::fromText(QStringLiteral("/send/to"))),
              0);
    EXPECT_EQ(folders.SendTo(), QStringLiteral("/send/to"));
    // A user without a Downloads entry: the stored key holds another type.
    ASSERT_EQ(store.setValue(key, u"{374DE290-123F-4565-9164-39C4925E467B}",
                             RegistryValue::fromBinary("x")),
              0);
    EXPECT_EQ(folders.download(), QString());
}

TEST_F(SpecialFoldersTest, TempFromTheEnvironment) {
    // The rows fix the order of choice. A non-empty tmp wins over temp, and an empty tmp passes on
    // to temp. If variables are set but all are empty, the result is empty; only when none is set
    // does the system's folder come back.
    const struct {
        const char* tmp;  // nullptr: unset
        const char* temp; // nullptr: unset
        const char* upperTmp;
        const char* upperTemp;
        const char* result;
    } cases[] = {
        {"/t/tmp", "/t/temp", nullptr, nullptr, "/t/tmp"},
        {"", "/t/temp", nullptr, nullptr, "/t/temp"},
        {nullptr, "/t/temp", nullptr, nullptr, "/t/temp"},
        {"", "", nullptr, nullptr, ""},
        {nullptr, nullptr, nullptr, nullptr, nullptr}, // neither set: the system's temporary folder
        {nullptr, nullptr, "/T/TMP", "/T/TEMP", "/T/TMP"}, // names match without regard to case
        {nullptr, nullptr, nullptr, "/T/TEMP", "/T/TEMP"},
        {"/t/tmp\\", nullptr, nullptr, nullptr, "/t/tmp\\"}, // unchanged
        {"", nullptr, "/T/TMP", nullptr, "/T/TMP"},       // an empty spelling does not hide another
        {"/t/tmp", nullptr, "/T/TMP", nullptr, "/t/tmp"}, // the exact spelling wins
    };
    // Made anew for each row, and the loop below sets or unsets all four names, so no row depends
    // on the one before it or on the environment the tests were started in.
    for (const auto& c : cases) {
        test::ScopedEnvironment env;
        const std::pair<const char*, const char*> vars[] = {
            {"tmp", c.tmp}, {"temp", c.temp}, {"TMP", c.upperTmp}, {"TEMP", c.upperTemp}};
        for (const auto& [name, value] : vars) {
            // Unset and set to "" are different cases here: {"", ""} expects an empty result,
            // while two unset variables expect QDir::tempPath().
            if (value == nullptr)
                env.unset(name);
            else
                env.set(name, value);
        }
        const QString expected = c.result ? QString::fromUtf8(c.result) : QDir::tempPath();
        EXPECT_EQ(SpecialFolders().Temp(), expected)
            << (c.tmp ? c.tmp : "-") << " " << (c.temp ? c.temp : "-");
    }
}
