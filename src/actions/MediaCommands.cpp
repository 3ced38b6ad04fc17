/*
 * Carries out the commands for films, music, embedded players, web views and the PDF viewer. Film
 * commands work on the window's single page movie or on the separate movie window, and the caption
 * of the movie frame label carries the file path between the steps. Starting or continuing a film
 * with them first stops the background music. Players and web views are found by name, and the
 * window's volume is kept between commands.
 */
#include "actions/MediaCommands.h"

#include "actions/ActionInterpreter.h"
#include "actions/TagAction.h"
#include "controls/media/MediaAddress.h"
#include "core/Conversions.h"
#include "runtime/MediaSources.h"
#include "runtime/PageSurface.h"
#include "windows/MediaChooserWindow.h"
#include "windows/MovieWindow.h"

namespace korvane::MediaCommands {

namespace {

// The program folder followed by field 1; a path that climbs out of the folder gives "".
QString movieFile(ActionInterpreter& self, const TagAction& action) {
    return MediaAddress::programFile(self.window().appFolder.Text(), action.argument());
}

void changeVolume(ActionInterpreter& self, const TagAction& action, int sign) {
    PageSurface& window = self.window();
    // A missing or unreadable number leaves the volume as it is, and so does a sum that toLong()
    // cannot convert. With a volume of 400 and the number 50, "inc" gives 450 and "dec" 350.
    if (const auto number = action.field(1) ? conv::toDouble(*action.field(1)) : std::nullopt) {
        if (const auto volume = conv::toLong(window.movieVolume + sign * *number))
            window.movieVolume = *volume;
    }
    // Runs even when the volume did not change, so the player is set to the window's figure each
    // time.
    window.pageMovie().SetMediaVolume(window.movieVolume);
}

void seekBy(ActionInterpreter& self, const TagAction& action, int sign) {
    const auto number = action.field(1) ? conv::toDouble(*action.field(1)) : std::nullopt;
    if (!number) return;
    // The player's own position: a movie that is not running (paused, stopped or at its end)
    // reports 0, so the seek counts from its start.
    MediaPlayer& movie = self.window().pageMovie();
    // The number is a distance from the current position, not a target: at 30, a step of 10 asks
    // for 20 going back and 40 going forward.
    movie.MovieSeek(movie.CurrentPosition() + sign * *number);
}

} // namespace

void movieInWindow(ActionInterpreter& self, const TagAction& action) {
    PageSurface& window = self.window();
    // The path goes into the frame's caption, and playFile() reads it back from there.
    window.movieFrame().setCaption(movieFile(self, action));
    window.backgroundMusic().StopAMovie();
    MovieWindow::instance().playFile(window.movieFrame().Caption());
}

// The film already on the page is handed over; no field of the action is read.
void movieMaximised(ActionInterpreter& self, const TagAction& /*action*/) {
    MovieWindow::instance().takeOverPageMovie(self.window().pageMovie());
}

void movieOnPage(ActionInterpreter& self, const TagAction& action) {
    PageSurface& window = self.window();
    MediaPlayer& movie = window.pageMovie();
    // Hidden first and shown again as the last step, so the player does not appear at its old
    // place while the new file is opened and it is moved.
    movie.setVisibleValue(false);
    window.movieFrame().setCaption(movieFile(self, action));
    window.backgroundMusic().StopAMovie();
    movie.setFileName(window.movieFrame().Caption());
    movie.PlayAMovie();
    const Label& frame = window.movieFrame();
    // Position and size are copied from the frame label once, at this moment; moving the frame
    // later does not move the film through this code.
    movie.setLeft(frame.Left());
    movie.setTop(frame.Top());
    movie.setHeight(frame.Height());
    movie.setWidth(frame.Width());
    movie.setVisibleValue(true);
}

// Continues the page's film without setting a file, unlike the commands that open one.
void playMovie(ActionInterpreter& self, const TagAction& /*action*/) {
    self.window().backgroundMusic().StopAMovie();
    self.window().pageMovie().ContinuePlay();
}

void stopMovie(ActionInterpreter& self, const TagAction& /*action*/) {
    self.window().pageMovie().StopAMovie();
}

void pauseMovie(ActionInterpreter& self, const TagAction& /*action*/) {
    self.window().pageMovie().PauseAMovie();
}

// Gives words without an effect a real entry in the command table, shared by "loadyoutube" and
// "full".
void nothing(ActionInterpreter& /*self*/, const TagAction& /*action*/) {}

void louder(ActionInterpreter& self, const TagAction& action) {
    changeVolume(self, action, 1);
}

void quieter(ActionInterpreter& self, const TagAction& action) {
    changeVolume(self, action, -1);
}

void seekBack(ActionInterpreter& self, const TagAction& action) {
    seekBy(self, action, -1);
}

void seekForward(ActionInterpreter& self, const TagAction& action) {
    seekBy(self, action, 1);
}

void stopMusic(ActionInterpreter& self, const TagAction& /*action*/) {
    self.window().backgroundMusic().StopAMovie();
}

void playMusic(ActionInterpreter& self, const TagAction& /*action*/) {
    self.window().backgroundMusic().PlayAMovie();
}

// Field 1 is the player's name and field 2 a control word. A text that is none of the six words is
// taken as an address to play, so a misspelled word is treated as a media source.
void mediaPlayer(ActionInterpreter& self, const TagAction& action) {
    const auto name = action.field(1);
    const auto index = name ? self.findPageObject(u"wmp", *name) : std::nullopt;
    if (!index) return;
    EmbeddedMediaPlayer* player = self.window().mediaPlayers().element(*index);
    const auto word = action.field(2);
    if (player == nullptr || !word) return;
    if (*word == u"Play")
        player->play();
    else if (*word == u"Pause")
        player->pause();
    else if (*word == u"Stop")
        player->stop();
    else if (*word == u"Full screen")
        player->setFullScreen(true);
    else if (*word == u"Next Track")
        player->next();
    else if (*word == u"Previous Track")
        player->previous();
    else
        player->setURL(
            MediaSources::resolve(self.window(), MediaAddress::fromPlayerArgument(*word)));
}

void webView(ActionInterpreter& self, const TagAction& action) {
    const auto name = action.field(1);
    const auto index = name ? self.findPageObject(u"WEB", *name) : std::nullopt;
    if (!index) return;
    // The "web" array is asked for first, and webViews() is used only when that array exists.
    WebView* view = self.window().controlArray(QStringLiteral("web")) != nullptr
                        ? self.window().webViews().element(*index)
                        : nullptr;
    const auto word = action.field(2);
    if (view == nullptr || !word) return;
    // These five words steer the view; any other text is resolved as an address and opened.
    if (*word == u"Go Back")
        view->GoBack();
    else if (*word == u"Go Forward")
        view->GoForward();
    else if (*word == u"Stop")
        view->Stopbrow();
    else if (*word == u"Go Home")
        view->GoHome();
    else if (*word == u"Refresh")
        view->Refresh();
    else
        view->Navigate(MediaSources::resolve(self.window(), MediaAddress::fromWebArgument(*word)));
}

void pdfDocument(ActionInterpreter& self, const TagAction& action) {
    PageSurface& window = self.window();
    PdfView* viewer = window.pdfViewer();
    // The window has one PDF viewer, so the name in field 1 is not looked up; only field 2 counts.
    const auto word = action.field(2);
    if (!window.pageHasPdf() || viewer == nullptr || !word) return;
    if (*word == u"Next Page")
        viewer->gotoNextPage();
    else if (*word == u"Previous Page")
        viewer->gotoPreviousPage();
    else if (*word == u"First Page")
        viewer->gotoFirstPage();
    else if (*word == u"Last Page")
        viewer->gotoLastPage();
    else if (*word == u"Print")
        viewer->printWithDialog();
    else {
        // Any other word is a file to load. Toolbar and scrollbars are set from the window's
        // settings after each load, and only this branch makes the viewer visible; the page and
        // print words leave its visibility alone.
        viewer->LoadFile(MediaSources::fileField(window, *word));
        viewer->setShowToolbar(window.pdfToolbar);
        viewer->setShowScrollbars(window.pdfScrollbars);
        viewer->setVisibleValue(true);
    }
}

void chooseMedia(ActionInterpreter& self, const TagAction& /*action*/) {
    PageSurface& window = self.window();
    MediaChooserWindow& chooser = MediaChooserWindow::instance();
    // The chooser is a shared instance, so its callbacks are set again at each opening. They hold
    // the window by reference, which must therefore outlive their use.
    chooser.setHost({
        [&window] { window.backgroundMusic().StopAMovie(); },
        [&window] { return &window.pageMovie(); },
        [&window] {
            // Read when the chooser asks, not when it opens, so it gets the frame's geometry of
            // that moment.
            const Label& frame = window.movieFrame();
            return QRectF(frame.Left(), frame.Top(), frame.Width(), frame.Height());
        },
    });
    chooser.show();
}

} // namespace korvane::MediaCommands
