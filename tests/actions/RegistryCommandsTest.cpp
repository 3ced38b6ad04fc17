#include "actions/ActionInterpreter.h"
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
    void run(const QString& action) {
        QString text = action;
        actions.runAction(text);
    }
    RecordingHost host;
    ActionInterpreter actions{host};
    RegistryFunctions registry;
};

const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Korvane");

} // namespace

TEST_F(RegistryCommandsTest, KeysAndStringValues) {
    EXPECT_FALSE(actions.hasRegistry());
    run("CKEY***Sepa***" + kKey + "\\New");
    EXPECT_TRUE(actions.hasRegistry());
    EXPECT_EQ(registry.KeyExist(kKey + "\\New"), true);
    run("DKEY***Sepa***" + kKey + "\\New");
    EXPECT_EQ(registry.KeyExist(kKey + "\\New"), std::nullopt);

    run("CVALUE***Sepa***" + kKey + "**qk**Two");
    EXPECT_EQ(registry.KeyValueExist(kKey, "Two"), false) << "two fields write nothing";
    run("CVALUE***Sepa***" + kKey + "**qk**Empty**qk**");
    EXPECT_EQ(registry.GetStringValue(kKey, "Empty"), "");
    run("CVALUE***Sepa***" + kKey + "**qk**Name**qk**Ann");
    EXPECT_EQ(registry.GetStringValue(kKey, "Name"), "Ann");
    run("DVALUE***Sepa***" + kKey + "**qk**Name");
    EXPECT_EQ(registry.KeyValueExist(kKey, "Name"), false);

    run("CKEY***Sepa***hkey_current_user\\Software\\Lower");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].prompt, "Incorrect Format: \n\nhkey_current_user\\Software\\Lower");
    EXPECT_EQ(registry.KeyExist("HKEY_CURRENT_USER\\Software\\Lower"), std::nullopt);
}

TEST_F(RegistryCommandsTest, DoubleWordsRoundHalfToEven) {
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
    run("runatstartup***Sepa***Demo");
    run("runatstartup***Sepa***Other");
    const QString program =
        "/opt/disc/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(registry.GetStringValue(runKey, "Demo"), program);
    EXPECT_EQ(registry.GetStringValue(runKey, "Other"), program);
}
