/*
 * Checks reading a registry value through a single path string, where the text after the last "\"
 * is the value name and the text before it is the key. The fixture fills the shared store with
 * values of several types, and the table reads them back under long and short root names and in
 * differing case. A read that finds nothing gives an empty string.
 */
#include "services/RegistryPathReader.h"

#include "core/RegistryStore.h"
#include "services/TempRegistryHome.h"

using namespace korvane;

namespace {
class RegistryPathReaderTest : public test::TempRegistryHomeTest {
  protected:
    void SetUp() override {
        // This has to come first: it points XDG_CONFIG_HOME into the temporary home before
        // anything is written to the store.
        TempRegistryHomeTest::SetUp();
        RegistryStore& store = RegistryStore::shared();
        // Both store calls return 0 on success. A failed ASSERT in SetUp makes GoogleTest skip the
        // test body, so the table never runs against a half-filled store.
        ASSERT_EQ(store.createKey(u"HKEY_CURRENT_USER\\Software\\KorvaneTest"), 0);
        ASSERT_EQ(store.setValue(u"HKEY_CURRENT_USER\\Software\\KorvaneTest", u"Text",
                                 RegistryValue::fromText(QStringLiteral("  as stored\\ "))),
                  0);
        // A negative number shows that the value is read as signed decimal: the table expects
        // "-3", not 4294967293.
        ASSERT_EQ(store.setValue(u"HKEY_CURRENT_USER\\Software\\KorvaneTest", u"Number",
                                 RegistryValue::fromDWord(-3)),
                  0);
        ASSERT_EQ(store.setValue(u"HKEY_CURRENT_USER\\Software\\KorvaneTest", u"Blob",
                                 RegistryValue::fromBinary("ab")),
                  0);
        ASSERT_EQ(store.setValue(u"HKEY_CURRENT_USER\\Software\\KorvaneTest", u"",
                                 RegistryValue::fromText(QStringLiteral("the default"))),
                  0);
        // The root gets a default value too, so that "HKCU\" finds text while "HKCU", with no "\"
        // to split at, gives an empty string.
        ASSERT_EQ(store.setValue(u"HKEY_CURRENT_USER", u"",
                                 RegistryValue::fromText(QStringLiteral("root default"))),
                  0);
    }
};
} // namespace

TEST_F(RegistryPathReaderTest, ReadTable) {
    const struct {
        const char16_t* path;
        const char16_t* result;
    } cases[] = {
        {u"HKEY_CURRENT_USER\\Software\\KorvaneTest\\Text", u"  as stored\\ "},
        {u"HKCU\\Software\\KorvaneTest\\Text", u"  as stored\\ "},
        {u"hkcu\\software\\korvanetest\\TEXT", u"  as stored\\ "},
        {u"hkey_current_user\\Software\\KorvaneTest\\Text", u"  as stored\\ "},
        {u"HKCU\\Software\\KorvaneTest\\Number", u"-3"},
        {u"HKCU\\Software\\KorvaneTest\\Blob", u""}, // binary has no text form
        {u"HKCU\\Software\\KorvaneTest\\",
         u"the default"}, // a trailing "\" names the default value
        {u"HKCU\\", u"root default"},
        {u"HKCU\\Software\\KorvaneTest\\Missing", u""},
        {u"HKCU\\Software\\Missing\\Text", u""},
        {u"HKCU", u""},
        {u"", u""},
        {u"HKXX\\Software\\KorvaneTest\\Text", u""},
        {u"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\CurrentVersion", u"6.3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegistryPathReader::RegReadValue(QString::fromUtf16(c.path)),
                  QString::fromUtf16(c.result))
            << QString::fromUtf16(c.path).toStdString();
    }
    // This text depends on the machine, so the test only asks that there is some.
    EXPECT_FALSE(
        RegistryPathReader::RegReadValue(
            QStringLiteral(
                "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProductName"))
            .isEmpty());
    EXPECT_FALSE(
        RegistryPathReader::RegReadValue(
            QStringLiteral(
                "HKEY_LOCAL_"
                "MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0\\Processornamestring"))
            .isEmpty());
    EXPECT_EQ(RegistryPathReader::RegReadValue(
                  QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows "
                                 "NT\\CurrentVersion\\RegisteredOrganization")),
              QString());
    // Holds for all the reads above: even an unknown root such as HKXX or a missing key shows no
    // message box.
    EXPECT_TRUE(services.boxes.empty());
}
