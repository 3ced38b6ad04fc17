#include "loader/PageMovie.h"

#include "loader/RecordFields.h"
#include "runtime/BackgroundMusic.h"
#include "runtime/PageSurface.h"
#include "toolkit/WindowOpacity.h"
#include "windows/IntroWindow.h"

namespace korvane::PageMovie {

void placeFromRecord(PageSurface& window, const QString& endActionsField) {
    MediaPlayer& movie = window.pageMovie();
    if (const auto script = fields::part(endActionsField, fields::kMovieEnd, 0))
        movie.setTag(*script);
    const Label& frame = window.movieFrame();
    movie.setLeft(frame.Left());
    movie.setTop(frame.Top());
    movie.setHeight(frame.Height());
    movie.setWidth(frame.Width());
    PositionSlider& slider = window.movieSlider();
    slider.setWidth(movie.Width());
    slider.setLeft(movie.Left());
    slider.setTop(movie.Top() + movie.Height() - slider.Height());
}

bool startIntro(PageSurface& window) {
    const QString name = window.introMovie.Text();
    if (name.isEmpty() || name == u"0" ||
        !fields::numberEquals(window.firstNavigationPending.Text(), 1))
        return false;
    WindowOpacity::SetFormOpacity(window, 0);
    IntroWindow& intro = IntroWindow::instance();
    intro.setHost({
        [&window] { window.backgroundMusic().StopAMovie(); },
        [&window] { BackgroundMusic::playFirst(window); },
        [&window](float left) { window.setLeft(left); },
        [&window](int opacity) { WindowOpacity::SetFormOpacity(window, uint8_t(opacity)); },
        [&window] { window.Show(); },
    });
    // The main window is put away before the movie starts: a movie that cannot be opened
    // restores it at once, and that restore must not be undone by a later step.
    window.backgroundMusic().StopAMovie();
    intro.setMainLeft(window.Left());
    window.setLeft(-900000);
    window.Hide();
    intro.setMovieName(name);
    if (IntroWindow::isLoaded() && !IntroWindow::instance().restored())
        IntroWindow::instance().showFullScreen();
    return true;
}

} // namespace korvane::PageMovie
