#include "shell/MainWindowStart.h"

#include "core/PathResolver.h"
#include "loader/ElementSteps.h"
#include "loader/PageNames.h"
#include "runtime/WindowDecorations.h"
#include "services/PathText.h"
#include "shell/BackdropWindow.h"
#include "shell/MainWindow.h"
#include "shell/RuntimeExit.h"
#include "storage/ListFileReader.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/ScreenFonts.h"
#include "toolkit/WindowIcon.h"

namespace korvane::MainWindowStart {

namespace {

void listInstalledFonts(MainWindow& window) {
    window.installedFonts.Clear();
    for (const QString& family : ScreenFonts::families())
        window.installedFonts.AddItem(family);
}

// The backdrop window is made now, hidden, with the picture of the first page in its middle.
void loadBackdropPicture(MainWindow& window) {
    BackdropWindow& backdrop = window.backdropWindow();
    const QString path = window.appFolder.Text() + QStringLiteral("data\\desk_c") +
                         window.pageNumber.Text() + QStringLiteral(".bmp");
    if (const auto picture = PictureLoader::LoadPicture(PathResolver::resolve(path))) {
        backdrop.picture->setPicture(*picture);
        backdrop.centrePicture();
    }
}

// The start's look-ups of members that the first page does not use: the object directory and
// the title-bar skin. When the project lacks one, finding that out walks every member header,
// which on a slow disc takes long for a large archive: that archive's first page shows first.
void loadArchiveExtras(MainWindow& window) {
    ElementSteps::withMember(window, QStringLiteral("name.nme"), [&](const QString& path) {
        ListFileReader::LoadLineListFile(path, window.objectDirectory);
    });
    WindowDecorations::of(window).startTitleBar();
}

} // namespace

std::function<void()> run(MainWindow& window) {
    window.setPreviousPage(0);
    window.setHasTitleBar(false);
    const QString app = PathResolver::applicationFolderWithSeparator();
    ListFileReader::LoadLineListFile(
        PathResolver::joinFolder(PathResolver::applicationFolder(),
                                 QStringLiteral("\\Data\\Variable.ver")),
        window.variableList);
    window.setSnapshotEnabled(false);
    WindowDecorations::measureFrame(window);
    window.setWindowPlaced(false);
    WindowDecorations::of(window).attachShadow();
    if (!window.storage.OpenProjectArchive()) {
        RuntimeExit::endWithProjectError(RuntimeExit::kArchiveUnreadable);
        return {};
    }
    listInstalledFonts(window);

    window.appFolder.setText(app);
    // A window closed while its first page was built has begun the exit.
    if (!window.isLoaded()) return {};
    if (!window.lastBuildSucceeded()) {
        RuntimeExit::endWithProjectError(RuntimeExit::kArchiveUnreadable);
        return {};
    }

    const QString icon = window.appFolder.Text() + QStringLiteral("autorun.ico");
    if (PathText::FileExists(icon))
        WindowIcon::SetWindowIconFromFile(&window, PathResolver::resolve(icon), true);

    PageNames::loadPageNames(window);
    window.loadMouseIcon(
        PathResolver::resolve(window.appFolder.Text() + QStringLiteral("data\\pagecur.ico")));
    loadBackdropPicture(window);
    window.hoverPicture().setVisibleValue(false);
    window.statusLine().setCaption(QString());
    window.statusLine().setVisibleValue(false);
    if (!window.storage.isSmallProjectArchive()) return [&window] { loadArchiveExtras(window); };
    loadArchiveExtras(window);
    return {};
}

} // namespace korvane::MainWindowStart
