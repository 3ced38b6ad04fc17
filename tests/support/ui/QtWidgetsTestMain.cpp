// main() of the test programs that need windows: one QApplication for the whole run, on the
// offscreen platform unless the environment chose another, on the user-interface thread the
// runtime's windows live on.

#include "controls/media/WebEngineModule.h"
#include "support/TestVerdict.h"
#include "toolkit/SoundSinkChoice.h"
#include "toolkit/SoundSystem.h"
#include "toolkit/UserInterfaceThread.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The tests hear nothing, and never wait on a sound system.
    korvane::SoundSinkChoice::applySilence();
    korvane::UserInterfaceThread::runAndExit([&argc, argv] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        // A copy of the program that a test starts may be given a web module of its own.
        if (const QString folder = qEnvironmentVariable("KORVANE_TEST_WEB_MODULE_DIR");
            !folder.isEmpty()) {
            korvane::WebEngineModule::addSearchFolder(folder);
        } else {
#ifdef KORVANE_WEB_MODULE_DIR
            korvane::WebEngineModule::addSearchFolder(QStringLiteral(KORVANE_WEB_MODULE_DIR));
#endif
        }
        // And a sound module of its own.
        if (const QString folder = qEnvironmentVariable("KORVANE_TEST_SOUND_MODULE_DIR");
            !folder.isEmpty()) {
            korvane::SoundSystem::addSearchFolder(folder);
        } else {
            korvane::SoundSystem::addSearchFolder(QStringLiteral(KORVANE_SOUND_MODULE_DIR));
        }
        ::testing::InitGoogleTest(&argc, argv);
        return korvane::test::verdictOf(RUN_ALL_TESTS());
    });
}
