#include "loader/PageBuilder.h"

#include "controls/pictures/AlphaPictureHub.h"
#include "core/MappedFile.h"
#include "core/PlatformServices.h"
#include "core/SequentialReader.h"
#include "loader/BuildYield.h"
#include "loader/BusyPointer.h"
#include "loader/DataFolderFiles.h"
#include "loader/ElementSteps.h"
#include "loader/PageBackground.h"
#include "loader/PageFileReader.h"
#include "loader/PageFinishing.h"
#include "loader/PageMovie.h"
#include "loader/PagePicturePrefetch.h"
#include "loader/PageZOrder.h"
#include "loader/PointerHold.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "loader/WindowState.h"
#include "runtime/PageHost.h"
#include "runtime/PageSurface.h"
#include "runtime/WindowDecorations.h"
#include "storage/FileDiscard.h"
#include "storage/ProjectArchiveHold.h"
#include "storage/ProjectStorage.h"
#include "toolkit/ColourKeyShape.h"
#include "toolkit/DeferredInput.h"
#include "toolkit/OleColor.h"

#include <QFile>

namespace korvane::PageBuilder {

namespace {

// Unloads every element above 0, also past a gap in the indices, so that no element of the old
// page stays behind. The elements leave without each marking its own place for drawing again
// (a region of hundreds of pieces, grown piece by piece); the caller draws the window again
// whole.
void unloadElements(AnyControlArray& array) {
    for (const int index : array.indices()) {
        if (Control* element = index != 0 ? array.control(index) : nullptr)
            element->setUpdatesEnabled(false);
    }
    array.unloadAll();
}

void clearOldPage(PageSurface& window) {
    window.oldPagePicture().Cls();
    window.pdfPlaceholder().setVisibleValue(false);
    for (const char16_t* name : PageSurface::clearingOrder()) {
        if (AnyControlArray* array = window.controlArray(QString::fromUtf16(name)))
            unloadElements(*array);
        if (QStringView(name) == u"Command1") {
            window.setPageHasPdf(false);
            if (PdfView* viewer = window.pdfViewer()) viewer->setVisibleValue(false);
        }
    }
    window.update();
}

// Whether the file holds nothing but blanks and line ends: an empty page.
bool isBlank(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    for (const char c : file.readAll()) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
}

// Builds the objects of the page file's records, given as its bytes (none when the file could
// not be read). False when the file holds no record of a kind this program knows and is not
// blank: bytes of something else, such as a damaged member, are no page, and a file without
// records is an empty page only when it is blank.
bool readRecords(PageSurface& window, const QString& path,
                 const std::optional<QByteArray>& pageBytes, BusyPointer& busy, BuildYield& yield) {
    const DataFolderFiles::BuildScope dataFolder;
    const PointerHold hold(window);
    if (!pageBytes) return false;
    // The page's texts start with the whole budget of what their expansions may add.
    window.variables.startPage();
    PageFileReader reader;
    reader.openBytes(*pageBytes);
    PageObjectRecord record;
    bool anyKnown = false;
    while (reader.next(record)) {
        record.text() = window.resolveWholeReference(record.text());
        if (RecordKinds::dispatch(window, record)) anyKnown = true;
        busy.poll();
        if (!yield.poll()) break;
    }
    return anyKnown || isBlank(path);
}

// The records with their z-order and lists: the part of a build that may take long, so the user
// sees the busy pointer once it does. It ends before the page-open actions, whose message boxes
// want the ordinary pointer. False when the page file is no page, or the window was closed.
bool buildObjects(PageSurface& window, const QString& path, std::optional<QByteArray> pageBytes,
                  BuildYield& yield) {
    BusyPointer busy;
    const bool readable = readRecords(window, path, pageBytes, busy, yield);
    pageBytes.reset();
    // Pictures decoded ahead that no record took are not waited for.
    window.pagePictures.dropPrefetch();
    FileDiscard::shared().discard(path);
    if (!readable || yield.windowClosed()) return false;
    PageZOrder::apply(window);
    busy.poll();
    RecordKinds::fillComboLists(window);
    RecordKinds::fillSlideShowLists(window);
    return true;
}

// A page file larger than the reader takes is refused before the old page goes: the user is
// told, and the page on screen stays as it was and keeps working. It stays the current page
// too, for the scripts and the navigation that read the page number.
bool refuseTooLarge(PageSurface& window, const QString& path) {
    if (path == ProjectStorage::kMissingMember || !SequentialReader::isTooLarge(path)) return false;
    FileDiscard::shared().discard(path);
    const QString refused = window.pageNumber.Text();
    if (!window.shownPage().isEmpty()) window.pageNumber.putBack(window.shownPage());
    PlatformServices::current().messageBox(
        QStringLiteral("Oops! The page (") + refused +
            QStringLiteral(") cannot be opened: its file is larger than %1 MB")
                .arg(SequentialReader::kMaxFileBytes / (1024 * 1024)),
        MsgBox::Critical, QStringLiteral("Oops! Page too large"));
    return true;
}

void showWindow(PageSurface& window) {
    // The intro movie plays only on the first page; while it plays the window waits hidden.
    // Otherwise the window is shown; the first time it is nudged right and back so that the
    // window system places it.
    if (PageMovie::startIntro(window)) return;
    if (!window.windowPlaced()) {
        window.setLeft(window.Left() + 20);
        window.setLeft(window.Left() - 20);
        window.setWindowPlaced(true);
    }
    window.Show();
    window.introMovie.setText(QString());
}

} // namespace

bool buildPage(PageHost& host) {
    // The user's input made while the page is built reaches the finished page: a click lands
    // on the object the new page has under the pointer, not on the picture of the old page that
    // covers the window meanwhile, and no script of a half-built page runs. The build still lets
    // the window repaint and a close request end it.
    const DeferredInput::Scope inputWaits;
    PageSurface& window = host.surface();
    // The window shows the state its page asks for once the page is built, and no other state
    // on the way: the state every build starts from and the states of the page's records are
    // held back until then.
    Form::StateHold windowState(window);
    host.pageBuildBegun();
    // The build looks up its page file, its pictures and its background in one opening of the
    // archive.
    const ProjectArchiveHold archiveOpen(window.storage);
    const QString member =
        QStringLiteral("sys") + window.pageNumber.Text() + QStringLiteral(" .esr");
    const QString path = window.storage.extractProjectMember(member);
    if (refuseTooLarge(window, path)) return false;
    // The page file is read once, for the decoding ahead and for the build: it may hold texts
    // of tens of megabytes. Its copy in the extraction folder is read where the system keeps it.
    MappedFile pageFile;
    std::optional<QByteArray> pageBytes;
    if (path != ProjectStorage::kMissingMember &&
        pageFile.map(path, SequentialReader::kMaxFileBytes))
        pageBytes = pageFile.bytes();
    // The pictures decode while the old page goes and the new one's objects are made.
    if (pageBytes) PagePicturePrefetch::start(window, *pageBytes);

    window.setShownPage(window.pageNumber.Text());
    PageBackground::coverWithSnapshot(window, window.buildSnapshot());
    clearOldPage(window);
    window.windowStateCode.setText(QStringLiteral("0"));
    if (path == ProjectStorage::kMissingMember || !QFile::exists(path)) return false;
    // A window closed while the build let events run ends the build: the exit has begun.
    BuildYield yield(window);
    if (!buildObjects(window, path, std::move(pageBytes), yield)) return false;
    if (fields::numberEquals(window.pageNumber.Text(), 1)) window.pageOpenTimer.setEnabled(true);
    PageFinishing::applyWindowKind(window);
    // The page keeps the window kind its record gave: an opening action that goes nowhere (to
    // the page shown, or to a page that is missing) clears the kind as every navigation does,
    // which must not leave a page cut to its shape whole, its key colour showing.
    const bool keyColourShape = fields::numberEquals(window.windowKind.Text(), 3);
    PageFinishing::runPageOpenActions(host);
    // Opening actions that went on to another page end the build: the page asked for is built
    // next in its place, so this page never shows and its window state is never applied.
    if (host.pageChangeWaits()) return true;
    PageBackground::apply(window);
    showWindow(window);
    if (keyColourShape) {
        ColourKeyShape().DoTransparency(window, OleColor::translate(window.BackColor()));
        window.Show();
    }
    window.focusOption().setValue(true);
    windowState.release();
    WindowState::apply(host, window.windowStateCode.Text());
    PageFinishing::revealPage(window);
    // The page's tiles show while its later records are read, and the pointer may enter one
    // then, when its hover cannot change the page: the hover starts again on the shown page.
    AlphaPictureHub::endAllHovers();
    window.buildSnapshot().setVisibleValue(false);
    RecordKinds::fillGalleries(window);
    WindowDecorations& decorations = WindowDecorations::of(window);
    decorations.placeTitleBarWindow();
    decorations.placeFrame();
    return true;
}

} // namespace korvane::PageBuilder
