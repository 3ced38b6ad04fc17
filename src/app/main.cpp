// The korvane executable: starts the runtime from the folder it lies in.

#include "platform/forms/WidgetPlatformServices.h"
#include "services/resolution.h"
#include "shell/Form1.h"
#include "shell/Form4.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    korvane::WidgetPlatformServices::install();

    std::unique_ptr<korvane::Form1> mainWindow;
    korvane::Form4 startup([&mainWindow] {
        mainWindow = std::make_unique<korvane::Form1>();
        mainWindow->Load();
    });
    startup.Load();
    const int result = QApplication::exec();
    korvane::resolution::RestoreDisplayMode();
    return result;
}
