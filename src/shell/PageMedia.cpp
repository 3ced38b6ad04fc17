#include "shell/PageMedia.h"

#include "core/Conversions.h"
#include "loader/PageFinishing.h"
#include "runtime/BackgroundMusic.h"
#include "shell/MainWindow.h"
#include "windows/IntroWindow.h"
#include "windows/MediaChooserWindow.h"
#include "windows/MovieWindow.h"
#include "windows/PageTransitionCanvas.h"

namespace korvane {

PageMedia::PageMedia(MainWindow& window)
    : m_window(window), m_canvas(new PageTransitionCanvas(&window)) {
    // The players are made when first asked for; their events are wired then.
    window.backgroundMusicMade = [this] { wireMusic(); };
    window.pageMovieMade = [this] { wireMovie(); };
    if (window.backgroundMusicIfMade() != nullptr) wireMusic();
    if (window.pageMovieIfMade() != nullptr) wireMovie();
}

PageMedia::~PageMedia() {
    m_window.backgroundMusicMade = nullptr;
    m_window.pageMovieMade = nullptr;
}

void PageMedia::wireMusic() {
    MediaPlayerEvents& music = m_window.backgroundMusicIfMade()->playerEvents();
    music.OnFinished = [this](bool finished) {
        if (finished) BackgroundMusic::playNext(m_window);
    };
}

void PageMedia::wireMovie() {
    MediaPlayerEvents& movie = m_window.pageMovieIfMade()->playerEvents();
    movie.movierun = [this](bool running) { onMovieRunning(running); };
    movie.OnFinished = [this](bool finished) { onMovieFinished(finished); };

    PositionSlider& slider = *m_window.movieSliderIfMade();
    slider.setOrientation(0);
    slider.setRailStyle(2);
    slider.setMax(1);
    slider.resize(232, 10);
    PositionSliderEvents& events = slider.sliderEvents();
    events.Click = [this] { seekToSlider(); };
    events.MouseDown = [this](int16_t) { seekToSlider(); };
    events.MouseUp = [this](int16_t) { seekToSlider(); };
}

void PageMedia::startMusic() {
    BackgroundMusic::listFolder(m_window);
    // While the first page's intro movie plays the music stays silent; the intro's end starts
    // it from the first file.
    if (IntroWindow::isLoaded() && !IntroWindow::instance().restored()) return;
    BackgroundMusic::playFirst(m_window);
}

void PageMedia::leavePage() {
    MediaPlayer* movie = m_window.pageMovieIfMade();
    if (movie == nullptr) return;
    movie->StopAMovie();
    movie->setFileName(QString());
    movie->setVisibleValue(false);
    m_window.movieSlider().setVisibleValue(false);
}

void PageMedia::keepOldPage() {
    m_canvas->keepOldPage();
}

void PageMedia::playTransition(const QString& code) {
    m_canvas->play(code);
}

void PageMedia::closeWindows() {
    IntroWindow::unloadIfLoaded();
    MovieWindow::unloadIfLoaded();
    MediaChooserWindow::unloadIfLoaded();
}

int PageMedia::playerSeconds() const {
    const PositionSlider* slider = m_window.movieSliderIfMade();
    return slider != nullptr ? slider->Value() : 0;
}

void PageMedia::onMovieRunning(bool running) {
    MediaPlayer& movie = m_window.pageMovie();
    PositionSlider& slider = m_window.movieSlider();
    if (movie.FileLength() > 0 && running) {
        slider.setVisibleValue(true);
        slider.raise();
    }
    const auto length = conv::toLong(movie.FileLength());
    const auto position = conv::toLong(movie.CurrentPosition());
    if (length) slider.setMax(*length);
    if (position) slider.setValue(*position);
}

void PageMedia::onMovieFinished(bool finished) {
    if (!finished) return;
    MediaPlayer& movie = m_window.pageMovie();
    movie.setVisibleValue(false);
    movie.setFileName(QString());
    m_window.movieSlider().setVisibleValue(false);
    if (!movie.Tag().isEmpty()) PageFinishing::runScript(m_window, movie.Tag());
}

void PageMedia::seekToSlider() {
    m_window.pageMovie().MovieSeek(m_window.movieSlider().Value());
}

} // namespace korvane
