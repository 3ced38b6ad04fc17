// The sound system loads on a thread of its own that nobody waits for, so a program may end (its
// application destroyed, then its exit handlers run) while the load still runs. A copy of this
// program, given a sound module whose load waits as the case says
// (tests/support/modules/HeldSoundModule.cpp), starts the load and ends: it ends at once and
// without a fault whether the load ends as the process ends, after the application has gone (the
// loading thread then has nobody left to tell), or never.

#include "support/ChildCopyRun.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "toolkit/SoundSystem.h"

#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The folder where the held module tells what happened ("held", "ended").
const char kToldVariable[] = "KORVANE_HELD_SOUND_LOAD";

TEST(SoundSystemExit, AProgramEndsCleanlyWhileItsSoundSystemStillLoads) {
    struct Case {
        const char* name;
        const char* release; // when the module's load goes on
    };
    const Case cases[] = {{"the load ends as the program ends", "at-exit"},
                          {"the load never ends", "never"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder told;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KORVANE_TEST_SOUND_MODULE_DIR"),
                           QStringLiteral(KORVANE_HELD_SOUND_MODULE_DIR));
        environment.insert(QString::fromLatin1(kToldVariable), told.path());
        environment.insert(QStringLiteral("KORVANE_HELD_SOUND_RELEASE"),
                           QString::fromLatin1(c.release));
        // A program that waited for its loading thread as it ended would run out of time here.
        const test::ChildCopyRun copy =
            test::runChildCopy(QStringLiteral("SoundSystemWithHeldLoad.*"), std::move(environment),
                               test::kEventWaitMs);
        EXPECT_TRUE(copy.passed()) << copy.failure.toStdString() << ":\n"
                                   << copy.output.toStdString();
        EXPECT_TRUE(QFile::exists(told.file(QStringLiteral("held"))))
            << "the sound system never started to load";
        if (QByteArrayView(c.release) == "at-exit") {
            EXPECT_TRUE(QFile::exists(told.file(QStringLiteral("ended"))))
                << "the load did not end while the program ended";
        }
    }
}

// The copy: the load starts and waits, and the program ends.
TEST(SoundSystemWithHeldLoad, StartsTheLoadAndEnds) {
    const QString told = qEnvironmentVariable(kToldVariable);
    if (told.isEmpty()) GTEST_SKIP() << "run by AProgramEndsCleanlyWhileItsSoundSystemStillLoads";
    QObject waiter;
    SoundSystem::whenLoaded(&waiter, [] {});
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(told + "/held"); }))
        << "the sound system never started to load";
    EXPECT_EQ(SoundSystem::state(), SoundSystem::State::Loading);
}

} // namespace
} // namespace korvane
