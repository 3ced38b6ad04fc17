#include "shell/MainWindowStart.h"

#include "loader/ElementSteps.h"
#include "loader/PageBackground.h"
#include "platform/Conversions.h"
#include "platform/PathResolver.h"
#include "platform/PlatformServices.h"
#include "platform/forms/PictureLoader.h"
#include "platform/windows/mMain.h"
#include "services/dTools.h"
#include "shell/Form1.h"
#include "shell/Form15.h"
#include "shell/RuntimeExit.h"
#include "storage/mdlList.h"

namespace korvane::MainWindowStart {

namespace {

void measureFrame(Form1& window)
{
    // The frame of a bordered window, as the window system draws it around the client area.
    const float outerWidth = window.Width();
    const float outerHeight = window.Height();
    window.borderWidth = int32_t(conv::roundHalfEven((outerWidth - window.ScaleWidth()) / 2));
    window.captionHeight = int32_t(conv::roundHalfEven(outerHeight - window.ScaleHeight() - window.borderWidth));
}

// The backdrop window is made now, hidden, with the picture of the first page in its middle.
void loadBackdropPicture(Form1& window)
{
    Form15& backdrop = window.backdropWindow();
    const QString path = window.pat.Text() + QStringLiteral("data\\desk_c") + window.page.Text() + QStringLiteral(".bmp");
    if (const auto picture = PictureLoader::LoadPicture(PathResolver::resolve(path))) {
        backdrop.l->setPicture(*picture);
        backdrop.centrePicture();
    }
}

} // namespace

void run(Form1& window)
{
    window.previousPage = 0;
    window.hasTitleBar = false;
    const QString app = PathResolver::applicationFolderWithSeparator();
    mdlList::LoadLineListFile(PathResolver::joinFolder(PathResolver::applicationFolder(),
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
    if (dTools::FileExists(icon))
        mMain::SetWindowIconFromFile(&window, PathResolver::resolve(icon), true);

    window.loadpageslist();
    ElementSteps::withMember(window, QStringLiteral("name.nme"), [&](const QString& path) {
        mdlList::LoadLineListFile(path, window.namelist);
    });
    window.loadMouseIcon(PathResolver::resolve(window.pat.Text() + QStringLiteral("data\\pagecur.ico")));
    loadBackdropPicture(window);
    window.gr->setVisibleValue(false);
    window.Label3->setCaption(QString());
    window.Label3->setVisibleValue(false);
    window.l->setPath(PathResolver::resolve(window.pat.Text() + QStringLiteral("data\\sound")));
    // The custom title bar comes with the secondary windows.
}

} // namespace korvane::MainWindowStart
