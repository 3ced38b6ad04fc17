#include "toolkit/SoundSinkChoice.h"

#include "support/LocalSocketServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace korvane;
using namespace korvane::test;

// JACK's sink is used only where a server answers on one of the sockets JACK servers listen on;
// a socket file left by a server that ended, another server's socket or another user's is none.
TEST(SoundSinkChoiceTest, AJackServerRunsOnlyWhereItsSocketAnswers) {
    constexpr uint kUser = 1234;
    struct Case {
        const char* name;
        const char* socket; // under the shared-memory folder ("tmp/..." under JACK_TMPDIR's)
        bool listening;
        const char* serverName;
        bool runs;
    };
    const Case cases[] = {
        {"the server of the user", "jack_default_1234_0", true, "default", true},
        {"a server every user shares", "jack_default_0", true, "default", true},
        {"the older server in JACK_TMPDIR's folder", "tmp/jack-1234/default/jack_0", true,
         "default", true},
        {"a server of the name the user gave", "jack_studio_1234_0", true, "studio", true},
        {"no socket", nullptr, false, "default", false},
        {"a socket left by a server that ended", "jack_default_1234_0", false, "default", false},
        {"another user's server", "jack_default_999_0", true, "default", false},
        {"another server's", "jack_studio_1234_0", true, "default", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder shm;
        const QString tmp = shm.file("tmp");
        std::optional<LocalSocketServer> server;
        if (c.socket != nullptr) {
            server.emplace(shm.file(QString::fromLatin1(c.socket)), !c.listening);
            ASSERT_TRUE(server->ok());
        }
        EXPECT_EQ(SoundSinkChoice::jackServerAnswers(shm.path(), tmp, c.serverName, kUser), c.runs);
    }
}

// The user's own entries come after the program's, so that GStreamer, which applies them in
// order, gives the user's the last word.
TEST(SoundSinkChoiceTest, TheUsersRanksComeLastSoTheyWin) {
    struct Case {
        const char* ours;
        const char* users;
        const char* merged;
    };
    const Case cases[] = {
        {"jackaudiosink:none", "", "jackaudiosink:none"},
        {"jackaudiosink:none", "  ", "jackaudiosink:none"},
        {"", "alsasink:max", "alsasink:max"},
        {"jackaudiosink:none", "jackaudiosink:max", "jackaudiosink:none,jackaudiosink:max"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundSinkChoice::mergedRanks(c.ours, c.users), QByteArray(c.merged)) << c.users;
    // Without a JACK server the program leaves out the sinks that open JACK clients, and nothing
    // else.
    EXPECT_EQ(SoundSinkChoice::programRanks(false), "jackaudiosink:none,openalsink:none");
    EXPECT_EQ(SoundSinkChoice::programRanks(true), "");
}
