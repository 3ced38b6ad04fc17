/*
 * Exercises the registry calls against a store kept in a file in the config home. A path is first
 * split into root name and sub key; a malformed one shows a message box, an unknown root fails
 * without one, and in both cases nothing is written. Reads keep three cases apart: no value for an
 * unusable path, the text "Error" for a failed read, and the value itself. The fixture records the
 * boxes, so the tests check what the user sees as well as what is returned.
 */
#include "services/RegistryFunctions.h"

#include "core/RegistryStore.h"
#include "services/TempRegistryHome.h"

#include <QFileInfo>

using namespace korvane;

namespace {

class RegistryFunctionsTest : public test::TempRegistryHomeTest {
  protected:
    RegistryFunctions reg; // the shared store, following XDG_CONFIG_HOME
};

const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\KorvaneTest");

// monostate means that the path was unusable; a failed read holds the text "Error" instead, and a
// found number an int32_t.
bool isNoValue(const RegistryFunctions::NumberResult& r) {
    return std::holds_alternative<std::monostate>(r);
}

} // namespace

TEST_F(RegistryFunctionsTest, MalformedPathsShowTheFormatBoxAndDoNothing) {
    const QString paths[] = {
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Test\\"), // ends in a backslash
        QStringLiteral("hkey_current_user\\Software"),         // lower case
        QStringLiteral("Software\\Test"),                      // no root
        QString(),                                             // empty
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // Cleared for each path, so that the count of 11 below stands for one call of each of the
        // 11 members.
        services.boxes.clear();
        EXPECT_FALSE(reg.SetStringValue(path, QStringLiteral("v"), QStringLiteral("x")));
        EXPECT_FALSE(reg.SetDWordValue(path, QStringLiteral("v"), 1));
        EXPECT_FALSE(reg.SetBinaryValue(path, QStringLiteral("v"), QStringLiteral("x")));
        EXPECT_FALSE(reg.CreateKey(path));
        EXPECT_FALSE(reg.DeleteKey(path));
        EXPECT_FALSE(reg.DeleteKeyValue(path, QStringLiteral("v")));
        // nullopt here, unlike the text "Error" that a well-formed path to a missing value gives.
        EXPECT_EQ(reg.GetStringValue(path, QStringLiteral("v")), std::nullopt);
        EXPECT_EQ(reg.GetBinaryValue(path, QStringLiteral("v")), std::nullopt);
        EXPECT_TRUE(isNoValue(reg.GetDWordValue(path, QStringLiteral("v"))));
        EXPECT_EQ(reg.KeyExist(path), std::nullopt);
        EXPECT_EQ(reg.KeyValueExist(path, QStringLiteral("v")), std::nullopt);

        // Every member showed the same box: OK button, no icon, the application's title.
        ASSERT_EQ(services.boxes.size(), 11u);
        for (const auto& box : services.boxes) {
            EXPECT_EQ(box.prompt,
                      QStringLiteral("Incorrect Format: ") + QChar(10) + QChar(10) + path);
            EXPECT_EQ(box.style, MsgBox::OkOnly);
            EXPECT_EQ(box.title, services.applicationTitle());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(registryFile())); // nothing written
}

TEST_F(RegistryFunctionsTest, UnknownRootNamesDoNothingQuietly) {
    // These pass the format check, as they start with HKEY_ in capitals and don't end in a
    // backslash, but name none of the roots. The comparison is exact: HKEY_Current_User differs
    // only by case and is still unknown.
    for (const QString& path :
         {QStringLiteral("HKEY_MY_ROOT\\x"), QStringLiteral("HKEY_Current_User\\x"),
          QStringLiteral("HKEY_"), QStringLiteral("HKEY_CURRENT_USERS")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(reg.SetStringValue(path, QStringLiteral("v"), QStringLiteral("x")));
        EXPECT_FALSE(reg.SetDWordValue(path, QStringLiteral("v"), 1));
        EXPECT_FALSE(reg.CreateKey(path));
        EXPECT_FALSE(reg.DeleteKey(path));
        EXPECT_FALSE(reg.DeleteKeyValue(path, QStringLiteral("v")));
        EXPECT_EQ(reg.GetStringValue(path, QStringLiteral("v")), std::nullopt);
        EXPECT_TRUE(isNoValue(reg.GetDWordValue(path, QStringLiteral("v"))));
        EXPECT_EQ(reg.KeyExist(path), std::nullopt);
        EXPECT_EQ(reg.KeyValueExist(path, QStringLiteral("v")), std::nullopt);
    }
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_FALSE(QFileInfo::exists(registryFile()));
}

TEST_F(RegistryFunctionsTest, ParseKeyPathTable) {
    // The text before the first backslash is the root, the rest the sub key, and without a
    // backslash the sub key is empty. "Hkey_USERS\x" fails the format check and shows a box;
    // HKEY_NONE passes it and fails quietly as an unknown root.
    const struct {
        const char16_t* path;
        bool parsed;
        const char16_t* root;
        const char16_t* subKey;
        bool box;
    } cases[] = {
        {u"HKEY_CURRENT_USER", true, u"HKEY_CURRENT_USER", u"", false},
        {u"HKEY_LOCAL_MACHINE\\SOFTWARE\\A B\\c", true, u"HKEY_LOCAL_MACHINE", u"SOFTWARE\\A B\\c",
         false},
        {u"HKEY_DYN_DATA\\x", true, u"HKEY_DYN_DATA", u"x", false},
        {u"HKEY_PERFORMANCE_DATA", true, u"HKEY_PERFORMANCE_DATA", u"", false},
        {u"HKEY_USERS\\", false, u"", u"", true},
        {u"HKEY_NONE", false, u"", u"", false},
        {u"Hkey_USERS\\x", false, u"", u"", true},
    };
    for (const auto& c : cases) {
        services.boxes.clear();
        const auto parsed = reg.ParseKeyPath(QString::fromUtf16(c.path));
        EXPECT_EQ(parsed.has_value(), c.parsed) << QString::fromUtf16(c.path).toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->rootName, QString::fromUtf16(c.root));
            EXPECT_EQ(parsed->subKey, QString::fromUtf16(c.subKey));
        }
        EXPECT_EQ(services.boxes.size(), c.box ? 1u : 0u);
    }
    // Root names map to small numbers; -1 marks an unknown name, and letter case matters.
    EXPECT_EQ(RegistryFunctions::RootKeyFromName(u"HKEY_CLASSES_ROOT"), 0);
    EXPECT_EQ(RegistryFunctions::RootKeyFromName(u"HKEY_DYN_DATA"), 6);
    EXPECT_EQ(RegistryFunctions::RootKeyFromName(u"hkey_classes_root"), -1);
}

TEST_F(RegistryFunctionsTest, RootKeyAlone) {
    EXPECT_EQ(reg.KeyExist(QStringLiteral("HKEY_CURRENT_USER")), true);
    EXPECT_EQ(reg.GetStringValue(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("RootValue")),
              QStringLiteral("Error"));
    EXPECT_TRUE(reg.SetStringValue(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("RootValue"),
                                   QStringLiteral("on the root")));
    EXPECT_EQ(reg.GetStringValue(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("RootValue")),
              QStringLiteral("on the root"));
    // A root itself can't be deleted, and the refusal shows no box.
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("HKEY_CURRENT_USER")));
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(RegistryFunctionsTest, SetStringValueCreatesParentsAndReadsBack) {
    const QString deep = kKey + QStringLiteral("\\Level 1\\Level 2");
    // Neither kKey nor the two levels below it exist yet; the first SetStringValue has to create
    // the whole chain.
    EXPECT_EQ(reg.KeyExist(kKey), std::nullopt);

    const QString longText = QString(1000, u'L') + QStringLiteral(" end");
    // stored and read differ in one row: the outer blanks of "  padded \t " are trimmed on
    // reading, but the tab stays, since only blanks go. The empty name stands for the key's
    // default value.
    const struct {
        QString name;
        QString stored;
        QString read;
    } cases[] = {
        {QStringLiteral("Plain"), QStringLiteral("value"), QStringLiteral("value")},
        {QStringLiteral("Unicode"), QStringLiteral("Ünïcødé 世界 😀"),
         QStringLiteral("Ünïcødé 世界 😀")},
        {QStringLiteral("Long"), longText, longText}, // mended: no 255-byte limit
        {QStringLiteral("Lines"), QStringLiteral("a\nb=c\\d"), QStringLiteral("a\nb=c\\d")},
        {QStringLiteral("Blanks"), QStringLiteral("  padded \t "), QStringLiteral("padded \t")},
        {QStringLiteral("Empty"), QString(), QString()},
        {QString(), QStringLiteral("default"), QStringLiteral("default")},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(reg.SetStringValue(deep, c.name, c.stored)) << c.name.toStdString();
    EXPECT_EQ(reg.KeyExist(kKey), true);
    EXPECT_EQ(reg.KeyExist(kKey + QStringLiteral("\\Level 1")), true);
    for (const auto& c : cases) {
        EXPECT_EQ(reg.GetStringValue(deep, c.name), c.read) << c.name.toStdString();
        EXPECT_EQ(reg.KeyValueExist(deep, c.name), true);
    }
    // Names are found without regard to case.
    EXPECT_EQ(reg.GetStringValue(deep.toUpper(), QStringLiteral("PLAIN")), QStringLiteral("value"));
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(RegistryFunctionsTest, MissingValueVersusMissingKey) {
    ASSERT_TRUE(reg.CreateKey(kKey));
    // GetStringValue answers "Error" for a missing value and for a missing key alike.
    // KeyValueExist tells them apart: false when the key is there, nullopt when it isn't.
    EXPECT_EQ(reg.GetStringValue(kKey, QStringLiteral("missing")), QStringLiteral("Error"));
    EXPECT_EQ(reg.KeyValueExist(kKey, QStringLiteral("missing")), false);
    EXPECT_EQ(reg.KeyExist(kKey), true);

    const QString missingKey = kKey + QStringLiteral("\\Nope");
    EXPECT_EQ(reg.GetStringValue(missingKey, QStringLiteral("missing")), QStringLiteral("Error"));
    EXPECT_EQ(reg.KeyValueExist(missingKey, QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(reg.KeyExist(missingKey), std::nullopt);
    // std::get throws unless the variant holds text, so this also checks the kind of result.
    EXPECT_EQ(std::get<QString>(reg.GetDWordValue(missingKey, QStringLiteral("x"))),
              QStringLiteral("Error"));
    EXPECT_EQ(reg.GetBinaryValue(missingKey, QStringLiteral("x")), QStringLiteral("Error"));
    EXPECT_FALSE(reg.DeleteKeyValue(missingKey, QStringLiteral("x")));
    EXPECT_FALSE(reg.DeleteKey(missingKey));
    EXPECT_TRUE(services.boxes.empty()); // DisplayErrorMsg is off
}

TEST_F(RegistryFunctionsTest, DeleteKeyRefusesKeysWithSubKeys) {
    ASSERT_TRUE(reg.CreateKey(kKey + QStringLiteral("\\Child\\Grandchild")));
    // Only a key without sub keys can be deleted, so a tree has to go from the deepest key
    // upwards.
    EXPECT_FALSE(reg.DeleteKey(kKey));
    EXPECT_FALSE(reg.DeleteKey(kKey + QStringLiteral("\\Child")));
    EXPECT_TRUE(reg.DeleteKey(kKey + QStringLiteral("\\Child\\Grandchild")));
    EXPECT_TRUE(reg.DeleteKey(kKey + QStringLiteral("\\child")));
    EXPECT_TRUE(reg.DeleteKey(kKey));
    EXPECT_EQ(reg.KeyExist(kKey), std::nullopt);
}

TEST_F(RegistryFunctionsTest, DWordValues) {
    // The smallest value is written as -2147483647 - 1 because 2147483648 doesn't fit an int
    // before the minus sign is applied.
    for (const int32_t n : {0, 1, -1, 42, 2147483647, -2147483647 - 1}) {
        // No CreateKey comes first: writing a number creates the key, and each round replaces the
        // number before it.
        EXPECT_TRUE(reg.SetDWordValue(kKey, QStringLiteral("Number"), n));
        const auto read = reg.GetDWordValue(kKey, QStringLiteral("number"));
        ASSERT_TRUE(std::holds_alternative<int32_t>(read));
        EXPECT_EQ(std::get<int32_t>(read), n);
    }
    // A number reads as text through GetStringValue.
    EXPECT_TRUE(reg.SetDWordValue(kKey, QStringLiteral("N"), -5));
    EXPECT_EQ(reg.GetStringValue(kKey, QStringLiteral("N")), QStringLiteral("-5"));
    // A text value is not a number.
    EXPECT_TRUE(reg.SetStringValue(kKey, QStringLiteral("T"), QStringLiteral("12")));
    // The stored type decides, not whether the text looks like a number.
    EXPECT_EQ(std::get<QString>(reg.GetDWordValue(kKey, QStringLiteral("T"))),
              QStringLiteral("Error"));
    EXPECT_EQ(std::get<QString>(reg.GetDWordValue(kKey, QStringLiteral("missing"))),
              QStringLiteral("Error"));
}

TEST_F(RegistryFunctionsTest, BinaryValues) {
    // Five characters with a zero in fourth place: anything that treats the data as
    // null-terminated text would stop after "Az" and the 1.
    const QString bytes = QStringLiteral("Az") + QChar(1) + QChar(0) + QChar(0xE9);
    // The key is not created for a binary value.
    EXPECT_FALSE(reg.SetBinaryValue(kKey, QStringLiteral("Blob"), bytes));
    EXPECT_EQ(reg.KeyExist(kKey), std::nullopt);
    ASSERT_TRUE(reg.CreateKey(kKey));
    EXPECT_TRUE(reg.SetBinaryValue(kKey, QStringLiteral("Blob"), bytes));
    EXPECT_EQ(reg.GetBinaryValue(kKey, QStringLiteral("Blob")), bytes);
    // Looks past RegistryFunctions at the store itself: the type is Binary and each of the five
    // characters has become one byte.
    const RegistryStore::Read read = RegistryStore::shared().queryValue(kKey, u"Blob");
    EXPECT_EQ(read.value.type, RegistryValueType::Binary);
    // The length is given because the constructor would otherwise stop at the zero byte.
    EXPECT_EQ(read.value.bytes, QByteArray("Az\x01\x00\xe9", 5));
    EXPECT_EQ(reg.GetBinaryValue(kKey, QStringLiteral("missing")), QStringLiteral("Error"));
}

TEST_F(RegistryFunctionsTest, DeleteKeyValue) {
    ASSERT_TRUE(reg.SetStringValue(kKey, QStringLiteral("Gone"), QStringLiteral("x")));
    EXPECT_TRUE(reg.DeleteKeyValue(kKey, QStringLiteral("GONE")));
    EXPECT_EQ(reg.KeyValueExist(kKey, QStringLiteral("Gone")), false);
    EXPECT_FALSE(reg.DeleteKeyValue(kKey, QStringLiteral("Gone")));
    EXPECT_EQ(reg.KeyExist(kKey), true); // the key stays
}

TEST_F(RegistryFunctionsTest, PersistsInTheConfigHome) {
    const QString run =
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    ASSERT_TRUE(
        reg.SetStringValue(run, QStringLiteral("Korvane"), QStringLiteral("/opt/korvane/korvane")));
    ASSERT_TRUE(QFileInfo::exists(registryFile()));

    // Another instance (another store on the same file, as another process has) reads it.
    RegistryStore other(registryFile());
    // Built on its own store, this one can learn of the value only from the file.
    RegistryFunctions otherReg(other);
    EXPECT_EQ(otherReg.GetStringValue(run, QStringLiteral("korvane")),
              QStringLiteral("/opt/korvane/korvane"));
    ASSERT_TRUE(otherReg.SetDWordValue(run, QStringLiteral("Count"), 3));
    // The first store was in use before the other one wrote, so it has to notice the change in the
    // file and not answer from what it held.
    EXPECT_EQ(std::get<int32_t>(reg.GetDWordValue(run, QStringLiteral("Count"))), 3);
}

TEST_F(RegistryFunctionsTest, MachineValuesAreAnswered) {
    const QString version =
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
    // The test stores nothing here; these machine keys are answered anyway.
    EXPECT_EQ(reg.KeyExist(version), true);
    EXPECT_EQ(reg.GetStringValue(version, QStringLiteral("CurrentVersion")), QStringLiteral("6.3"));
    EXPECT_EQ(reg.KeyValueExist(version, QStringLiteral("ProductName")), true);
    // false, not nullopt: the key is known and only this value is missing.
    EXPECT_EQ(reg.KeyValueExist(version, QStringLiteral("CSDVersion")), false);
}

TEST(RegistryErrorText, Table) {
    // Several codes share one text, such as 2 and 1010. Codes outside the list give their number,
    // with two blanks before 6 but one before -1: the minus sign takes the place of the second
    // blank.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {2, "Bad Key Name"},
        {1010, "Bad Key Name"},
        {4, "Can't Read Key"},
        {1012, "Can't Read Key"},
        {5, "Access To this key Is Denied"},
        {8, "Out Of memory"},
        {14, "Out Of memory"},
        {87, "Invalid Parameter"},
        {234, "There Is More Data Than The Buffer Has Been Allocated To Hold"},
        {1009, "The Registry Database Is Corrupt!"},
        {1015, "The Registry Database Is Corrupt!"},
        {1011, "Can't Open Key"},
        {1013, "Can't Write Key"},
        {6, "Undefined Error Code :  6"},
        {0, "Undefined Error Code :  0"},
        {161, "Undefined Error Code :  161"},
        {-1, "Undefined Error Code : -1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegistryFunctions::RegistryErrorText(c.code), QString::fromLatin1(c.text))
            << c.code;
}

TEST_F(RegistryFunctionsTest, ErrorBoxesWhenDisplayErrorMsgIsOn) {
    reg.SetDisplayErrorMsg(true);
    // kKey itself is created a few lines down, this key below it never.
    const QString missing = kKey + QStringLiteral("\\Missing");

    // Members that never show it.
    EXPECT_EQ(reg.KeyExist(missing), std::nullopt);
    EXPECT_EQ(reg.KeyValueExist(missing, QStringLiteral("v")), std::nullopt);
    EXPECT_TRUE(reg.CreateKey(kKey));
    EXPECT_TRUE(services.boxes.empty());

    EXPECT_EQ(reg.GetStringValue(missing, QStringLiteral("v")), QStringLiteral("Error"));
    // The key exists now and only the value is missing; the box text is the same as for a missing
    // key.
    EXPECT_EQ(reg.GetStringValue(kKey, QStringLiteral("v")), QStringLiteral("Error"));
    EXPECT_FALSE(reg.SetBinaryValue(missing, QStringLiteral("v"), QStringLiteral("x")));
    EXPECT_FALSE(reg.DeleteKeyValue(kKey, QStringLiteral("v")));
    // The child makes the delete below fail, which gives the one box with another text.
    ASSERT_TRUE(reg.CreateKey(kKey + QStringLiteral("\\Child")));
    EXPECT_FALSE(reg.DeleteKey(kKey));
    ASSERT_EQ(services.boxes.size(), 5u);
    const char* expected[] = {"Bad Key Name", "Bad Key Name", "Bad Key Name", "Bad Key Name",
                              "Access To this key Is Denied"};
    for (size_t i = 0; i < services.boxes.size(); ++i) {
        EXPECT_EQ(services.boxes[i].prompt, QString::fromLatin1(expected[i])) << i;
        EXPECT_EQ(services.boxes[i].style, MsgBox::Exclamation);
        EXPECT_EQ(services.boxes[i].title, services.applicationTitle());
    }
}
