/*
 * Passes page commands on to the slide shows and galleries of the page, found by name, and to the
 * picture and slide-show windows, which are shared single instances. The window commands build
 * their path from the program folder and the whole argument.
 */
#include "actions/PresentationCommands.h"

#include "actions/ActionInterpreter.h"
#include "actions/TagAction.h"
#include "runtime/PageSurface.h"
#include "windows/PictureViewer.h"
#include "windows/PictureWindow.h"
#include "windows/SingleWindow.h"
#include "windows/SlideShowWindow.h"

#include <QPointer>

namespace korvane::PresentationCommands {

namespace {

// No separator is added, so the folder text has to end with one for "a.png" to name a file inside
// it.
QString underProgramFolder(ActionInterpreter& self, const TagAction& action) {
    return self.window().appFolder.Text() + action.argument();
}

} // namespace

void steerSlideShow(ActionInterpreter& self, const TagAction& action) {
    const auto name = action.field(1);
    if (!name) return;
    const auto index = self.findPageObject(u"sld", *name);
    SlideShow* show = index ? self.window().slideShows(*index) : nullptr;
    const auto word = action.field(2);
    if (show == nullptr || !word) return;
    if (*word == u"Back") {
        show->backp();
    } else if (*word == u"Next") {
        show->nextp();
    } else if (*word == u"Stop") {
        // Only the flag changes here; "Play" sets it before calling playp.
        show->StartPlayv = false;
    } else if (*word == u"Play") {
        show->StartPlayv = true;
        show->playp();
    } else {
        // Words match by exact case, so "play" lands here and becomes the folder.
        show->setFPath(*word);
    }
}

void pointGallery(ActionInterpreter& self, const TagAction& action) {
    const auto name = action.field(1);
    if (!name) return;
    const auto index = self.findPageObject(u"thumb", *name);
    ThumbnailGallery* gallery = index ? self.window().galleries(*index) : nullptr;
    if (gallery == nullptr) return;
    // Without field 2 the gallery keeps its folder, and strtload still runs.
    if (const auto folder = action.field(2)) gallery->pathflder = *folder;
    gallery->strtload();
}

void showPicture(ActionInterpreter& self, const TagAction& action) {
    SingleWindow<PictureWindow>::instance().showPicture(underProgramFolder(self, action));
}

void showPictureViewer(ActionInterpreter& self, const TagAction& action) {
    SingleWindow<PictureViewer>::instance().showPicture(underProgramFolder(self, action));
}

void openSlideShowWindow(ActionInterpreter& self, const TagAction& action) {
    // The callbacks outlive this call and the page window may be gone when they run; the guarded
    // pointer is then null and they do nothing.
    const QPointer<PageSurface> window = &self.window();
    SlideShowWindowHost host;
    host.stopBackgroundMusic = [window] {
        if (window) window->backgroundMusic().StopAMovie();
    };
    host.restartBackgroundMusic = [window] {
        if (window) window->backgroundMusic().PlayAMovie();
    };
    SlideShowWindow& shown = SlideShowWindow::instance();
    // Set before open, so the callbacks are in place for whatever open starts.
    shown.setHost(std::move(host));
    shown.open(underProgramFolder(self, action));
}

} // namespace korvane::PresentationCommands
