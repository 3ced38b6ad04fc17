#include "shell/MainWindowStart.h"

#include "core/Conversions.h"
#include "core/PathResolver.h"
#include "core/PlatformServices.h"
#include "loader/ElementSteps.h"
#include "loader/PageBackground.h"
#include "services/PathText.h"
#include "shell/BackdropWindow.h"
#include "shell/MainWindow.h"
#include "shell/RuntimeExit.h"
#include "storage/ListFileReader.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/WindowIcon.h"

namespace korvane::MainWindowStart {

namespace {

void measureFrame(MainWindow& window) {
    // The frame of a bordered window, as the window system draws it around the client area.
    const float outerWidth = window.Width();
    const float outerHeight = window.Height();
    window.borderWidth = int32_t(conv::roundHalfEven((outerWidth - window.ScaleWidth()) / 2));
    window.captionHeight =
        int32_t(conv::roundHalfEven(outerHeight - window.ScaleHeight() - window.borderWidth));
}

// The backdrop window is made now, hidden, with the picture of the first page in its middle.
void loadBackdropPicture(MainWindow& window) {
    BackdropWindow& backdrop = window.backdropWindow();
    const QString path = window.pat.Text() + QStringLiteral("data\\desk_c") + window.page.Text() +
                         QStringLiteral(".bmp");
    if (const auto picture = PictureLoader::LoadPicture(PathResolver::resolve(path))) {
        backdrop.l->setPicture(*picture);
        backdrop.centrePicture();
    }
}

} // namespace

void run(MainWindow& window) {
    window.previousPage = 0;
    window.hasTitleBar = false;
    const QString app = PathResolver::applicationFolderWithSeparator();
    ListFileReader::LoadLineListFile(
        PathResolver::joinFolder(PathResolver::applicationFolder(),
                                 QStringLiteral("\\Data\\Variable.ver")),
        window.List1);
    window.snapshotEnabled = false;
    measureFrame(window);
    window.afstme = 0;
    if (!window.OpenProjectArchive()) {
        RuntimeExit::endProgram(0);
        return;
    }
    window.ListInstalledFonts();

    window.pat.setText(app);
    if (!window.lastBuildSucceeded()) {
        PlatformServices& services = PlatformServices::current();
        services.messageBox(QStringLiteral("The first page of this project cannot be shown."),
                            MsgBox::Critical, services.applicationTitle());
        RuntimeExit::endProgram(1);
        return;
    }

    const QString icon = window.pat.Text() + QStringLiteral("autorun.ico");
    if (PathText::FileExists(icon))
        WindowIcon::SetWindowIconFromFile(&window, PathResolver::resolve(icon), true);

    window.loadpageslist();
    ElementSteps::withMember(window, QStringLiteral("name.nme"), [&](const QString& path) {
        ListFileReader::LoadLineListFile(path, window.namelist);
    });
    window.loadMouseIcon(
        PathResolver::resolve(window.pat.Text() + QStringLiteral("data\\pagecur.ico")));
    loadBackdropPicture(window);
    window.gr->setVisibleValue(false);
    window.Label3->setCaption(QString());
    window.Label3->setVisibleValue(false);
    window.l->setPath(PathResolver::resolve(window.pat.Text() + QStringLiteral("data\\sound")));
    // The custom title bar comes with the secondary windows.
}

} // namespace korvane::MainWindowStart
