// The korvane executable: starts the runtime from the folder it lies in.

#include "controls/media/WebEngineModule.h"
#include "services/DisplayResolution.h"
#include "shell/MainWindow.h"
#include "shell/StartupWindow.h"
#include "toolkit/SoundSinkChoice.h"
#include "toolkit/UserInterfaceThread.h"
#include "toolkit/WidgetPlatformServices.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    // Before any thread or GStreamer starts: the environment is read by GStreamer as it starts.
    korvane::SoundSinkChoice::applyForProgram();
    // The windows live on a thread whose stack holds the paint of the largest page.
    korvane::UserInterfaceThread::runAndExit([&argc, argv] {
        korvane::WebEngineModule::prepareApplication();
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Korvane"));
        QApplication::setQuitOnLastWindowClosed(false);
        korvane::WidgetPlatformServices::install();

        std::unique_ptr<korvane::MainWindow> mainWindow;
        korvane::StartupWindow startup([&mainWindow] {
            mainWindow = std::make_unique<korvane::MainWindow>();
            mainWindow->Load();
        });
        startup.Load();
        const int result = QApplication::exec();
        korvane::DisplayResolution::RestoreDisplayMode();
        return result;
    });
}
