/*
 * Drives the registry commands as script text and reads the outcome back through a second registry
 * object, so a check passes only when the command's write reached the store that both use. In a
 * command, ***Sepa*** ends the command word and **qk** parts key, value name and data. The later
 * tests also look at the autostart folder on disk, because text values of the Run key are tied to
 * desktop entry files there. Steps within a test build on the keys, values and files left by the
 * steps before them.
 */
#include "actions/ActionInterpreter.h"
#include "services/DesktopEntry.h"
#include "services/RegistryFunctions.h"
#include "services/TempRegistryHome.h"
#include "support/ui/RecordingHost.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace korvane;
using namespace korvane::test;

namespace {

class RegistryCommandsTest : public TempRegistryHomeTest {
  protected:
    // The action is copied into a named string first, so callers can pass literals and joined
    // temporaries while runAction gets an lvalue.
    void run(const QString& action) {
        QString text = action;
        actions.runAction(text);
    }
    // Declared before the interpreter, which is constructed from it: members are initialised in
    // declaration order.
    RecordingHost host;
    ActionInterpreter actions{host};
    RegistryFunctions registry;
};

const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Korvane");

} // namespace

TEST_F(RegistryCommandsTest, KeysAndStringValues) {
    // Must come before the first command: the interpreter reports a registry only once a registry
    // command has run.
    EXPECT_FALSE(actions.hasRegistry());
    run("CKEY***Sepa***" + kKey + "\\New");
    EXPECT_TRUE(actions.hasRegistry());
    EXPECT_EQ(registry.KeyExist(kKey + "\\New"), true);
    run("DKEY***Sepa***" + kKey + "\\New");
    // A missing key reads as nullopt, whereas a missing value in an existing key reads as false,
    // as the checks below show.
    EXPECT_EQ(registry.KeyExist(kKey + "\\New"), std::nullopt);

    run("CVALUE***Sepa***" + kKey + "**qk**Two");
    EXPECT_EQ(registry.KeyValueExist(kKey, "Two"), false) << "two fields write nothing";
    // The trailing separator adds a third, empty field, so this does write: the value exists and
    // holds empty text.
    run("CVALUE***Sepa***" + kKey + "**qk**Empty**qk**");
    EXPECT_EQ(registry.GetStringValue(kKey, "Empty"), "");
    run("CVALUE***Sepa***" + kKey + "**qk**Name**qk**Ann");
    EXPECT_EQ(registry.GetStringValue(kKey, "Name"), "Ann");
    run("DVALUE***Sepa***" + kKey + "**qk**Name");
    EXPECT_EQ(registry.KeyValueExist(kKey, "Name"), false);

    // The root name is matched by case. The lower-case spelling raises the format message and
    // creates nothing, not even under the properly spelled root.
    run("CKEY***Sepa***hkey_current_user\\Software\\Lower");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].prompt, "Incorrect Format: \n\nhkey_current_user\\Software\\Lower");
    EXPECT_EQ(registry.KeyExist("HKEY_CURRENT_USER\\Software\\Lower"), std::nullopt);
}

TEST_F(RegistryCommandsTest, DoubleWordsRoundHalfToEven) {
    // Ties go to the even neighbour: 12.5 gives 12, but 13.5 gives 14. Blanks around a number are
    // ignored and &H marks hexadecimal, so &H10 is 16. 2147483647 is the largest value an int32_t
    // holds; 4294967296 does not fit and, like text that is no number, must leave no number
    // behind.
    const struct {
        const char* number;
        std::optional<int32_t> stored;
    } cases[] = {
        {"12.5", 12},
        {"13.5", 14},
        {" 7 ", 7},
        {"&H10", 16},
        {"-1", -1},
        {"2147483647", 2147483647},
        {"4294967296", std::nullopt},
        {"twelve", std::nullopt},
        {"", std::nullopt},
    };
    int i = 0;
    for (const auto& c : cases) {
        // A fresh name for each case, N0 to N8, keeps a rejected number from reading back what an
        // earlier case stored.
        const QString name = QStringLiteral("N%1").arg(i++);
        run("CDWORD***Sepa***" + kKey + "**qk**" + name + "**qk**" + c.number);
        const auto read = registry.GetDWordValue(kKey, name);
        if (c.stored)
            EXPECT_EQ(std::get<int32_t>(read), *c.stored) << c.number;
        else
            EXPECT_FALSE(std::holds_alternative<int32_t>(read)) << c.number;
    }
}

TEST_F(RegistryCommandsTest, StartAtLogOnNamesThisProgram) {
    host.window.appFolder.setText("/opt/disc/");
    const QString runKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    run("runatstartup***Sepa***Demo");
    // The repeat is deliberate: a second request for the same name must leave the value in place.
    run("runatstartup***Sepa***Demo");
    run("runatstartup***Sepa***Other");
    // The folder comes from the window's appFolder field and only the file name from the running
    // executable, here the test binary.
    const QString program =
        "/opt/disc/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(registry.GetStringValue(runKey, "Demo"), program);
    EXPECT_EQ(registry.GetStringValue(runKey, "Other"), program);
}

// A Run value and the desktop's autostart entry of the same name are one thing: whatever writes,
// reads or removes one does the same to the other.
TEST_F(RegistryCommandsTest, RunValuesAndAutostartEntriesGoTogether) {
    host.window.appFolder.setText("/opt/disc\\");
    const QString runKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const QString folder = DesktopEntry::autostartFolder();
    // Looks at the file itself, not through the registry, so the two sides of the pairing are
    // checked independently.
    const auto entry = [&](const QString& name) {
        return QFileInfo::exists(folder + "/" + name + ".desktop");
    };
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    run("runatstartup***Sepa***Demo");
    ASSERT_TRUE(entry("Demo"));
    EXPECT_TRUE(readFile(folder + "/Demo.desktop")
                    .contains("Exec=\"/opt/disc/" + QFile::encodeName(program) + "\""));
    EXPECT_EQ(registry.KeyValueExist(runKey, "demo"), true) << "value names ignore case";
    // A third spelling of the name: DEMO must still find the file Demo.desktop.
    run("DVALUE***Sepa***" + runKey + "**qk**DEMO");
    EXPECT_FALSE(entry("Demo")) << "removing the value ends the start at log-on";
    EXPECT_EQ(registry.KeyValueExist(runKey, "Demo"), false);

    // Any text value of the Run key is a start at log-on, and a number in its place is none.
    run("CVALUE***Sepa***" + runKey + "**qk**Tool**qk**/opt/disc\\tool");
    EXPECT_TRUE(readFile(folder + "/Tool.desktop").contains("Exec=\"/opt/disc/tool\""));
    run("CDWORD***Sepa***" + runKey + "**qk**Tool**qk**1");
    EXPECT_FALSE(entry("Tool"));

    // Removed at the desktop: the value reads as gone.
    run("runatstartup***Sepa***Demo");
    ASSERT_TRUE(QFile::remove(folder + "/Demo.desktop"));
    EXPECT_EQ(registry.KeyValueExist(runKey, "Demo"), false);
    // A missing value reads as the text "Error", not as empty text, which is a legitimate value.
    EXPECT_EQ(registry.GetStringValue(runKey, "Demo"), "Error");

    // Another program's entry of the same name is neither replaced nor removed.
    home.write("config/autostart/Other.desktop", "[Desktop Entry]\nExec=other\n");
    run("runatstartup***Sepa***Other");
    EXPECT_EQ(registry.KeyValueExist(runKey, "Other"), false);
    run("DVALUE***Sepa***" + runKey + "**qk**Other");
    EXPECT_EQ(readFile(folder + "/Other.desktop"), "[Desktop Entry]\nExec=other\n");

    // A name that is no file name gets no entry, so no value either.
    run("runatstartup***Sepa***../escape");
    EXPECT_EQ(registry.KeyValueExist(runKey, "../escape"), false);

    // Removing the key removes the entries of all its values.
    run("runatstartup***Sepa***One");
    run("runatstartup***Sepa***Two");
    run("DKEY***Sepa***" + runKey);
    EXPECT_FALSE(entry("One"));
    EXPECT_FALSE(entry("Two"));
    // This file was written by the test itself further up, and no Run value stands behind it, so
    // removing the key must leave it alone.
    EXPECT_TRUE(entry("Other"));
}
