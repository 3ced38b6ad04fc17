#include "loader/PageMovie.h"

#include "loader/RecordFields.h"
#include "runtime/BackgroundMusic.h"
#include "runtime/PageSurface.h"
#include "toolkit/WindowOpacity.h"
#include "windows/IntroWindow.h"

namespace korvane::PageMovie {

void placeFromRecord(PageSurface& window, const QString& endActionsField) {
    // An end script for a movie not made yet makes it; an empty one is what a new movie has.
    if (const auto script = fields::part(endActionsField, fields::kMovieEnd, 0)) {
        if (!script->isEmpty() || window.pageMovieIfMade() != nullptr)
            window.pageMovie().setTag(*script);
    }
    const Label& frame = window.movieFrame();
    window.placePageMovie(frame.Left(), frame.Top(), frame.Height(), frame.Width());
}

bool startIntro(PageSurface& window) {
    const QString name = window.introMovie.Text();
    if (name.isEmpty() || name == u"0" ||
        !fields::numberEquals(window.firstNavigationPending.Text(), 1))
        return false;
    WindowOpacity::SetFormOpacity(window, 0);
    IntroWindow& intro = IntroWindow::instance();
    intro.setHost({
        [&window] {
            if (MediaPlayer* music = window.backgroundMusicIfMade()) music->StopAMovie();
        },
        [&window] { BackgroundMusic::playFirst(window); },
        [&window](float left) { window.setLeft(left); },
        [&window](int opacity) { WindowOpacity::SetFormOpacity(window, uint8_t(opacity)); },
        [&window] { window.Show(); },
    });
    // The main window is put away before the movie starts: a movie that cannot be opened
    // restores it at once, and that restore must not be undone by a later step.
    if (MediaPlayer* music = window.backgroundMusicIfMade()) music->StopAMovie();
    intro.setMainLeft(window.Left());
    window.setLeft(-900000);
    window.Hide();
    intro.setMovieName(name);
    if (IntroWindow::isLoaded() && !IntroWindow::instance().restored())
        IntroWindow::instance().showFullScreen();
    return true;
}

} // namespace korvane::PageMovie
