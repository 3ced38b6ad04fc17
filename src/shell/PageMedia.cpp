#include "shell/PageMedia.h"

#include "core/Conversions.h"
#include "graphics/Picture.h"
#include "loader/PageFinishing.h"
#include "runtime/BackgroundMusic.h"
#include "shell/MainWindow.h"
#include "shell/ProjectSounds.h"
#include "toolkit/AfterFirstPaint.h"
#include "windows/IntroWindow.h"
#include "windows/MediaChooserWindow.h"
#include "windows/MovieWindow.h"
#include "windows/PageTransitionCanvas.h"
#include "windows/WindowCapture.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace korvane {

namespace {

// The page movie's slider knob: a circular blue knob of 10 x 10 pixels, an icon whose corners are
// transparent, so the slider keeps the knob's height and the rail shows around it.
Picture movieKnob() {
    constexpr int kSize = 10;
    QImage colour(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    colour.fill(Qt::transparent);
    {
        QPainter painter(&colour);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient shine(QPointF(3.5, 3.5), kSize * 0.75);
        shine.setColorAt(0, QColor(170, 210, 255));
        shine.setColorAt(0.5, QColor(40, 110, 220));
        shine.setColorAt(1, QColor(10, 50, 140));
        painter.setBrush(shine);
        painter.setPen(QColor(10, 40, 110));
        painter.drawEllipse(QRectF(0.5, 0.5, kSize - 1, kSize - 1));
    }
    // A set bit of the mask is transparent: everything outside the circle.
    QImage mask(kSize, kSize, QImage::Format_Mono);
    mask.fill(1);
    const double centre = (kSize - 1) / 2.0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (std::hypot(x - centre, y - centre) <= kSize / 2.0) mask.setPixel(x, y, 0);
    return Picture::fromIcon(colour, mask, false);
}

} // namespace

PageMedia::PageMedia(MainWindow& window)
    : m_window(window), m_canvas(new PageTransitionCanvas(&window)),
      m_musicStart(new AfterFirstPaint(window)), m_soundsStart(new AfterFirstPaint(window)) {
    // The players are made when first asked for; their events are wired then.
    window.backgroundMusicMade = [this] { wireMusic(); };
    window.pageMovieMade = [this] { wireMovie(); };
    if (window.backgroundMusicIfMade() != nullptr) wireMusic();
    if (window.pageMovieIfMade() != nullptr) wireMovie();
}

PageMedia::~PageMedia() {
    m_musicStart->drop();
    m_soundsStart->drop();
    m_window.backgroundMusicMade = nullptr;
    m_window.pageMovieMade = nullptr;
}

void PageMedia::wireMusic() {
    MediaPlayerEvents& music = m_window.backgroundMusicIfMade()->playerEvents();
    music.OnFinished = [this](bool finished) {
        if (finished) BackgroundMusic::playNext(m_window);
    };
    // Whatever made the player uses it next: the music waiting for the first paint plays first.
    m_musicStart->runNow();
}

void PageMedia::wireMovie() {
    MediaPlayerEvents& movie = m_window.pageMovieIfMade()->playerEvents();
    movie.movierun = [this](bool running) { onMovieRunning(running); };
    movie.OnFinished = [this](bool finished) { onMovieFinished(finished); };

    PositionSlider& slider = *m_window.movieSliderIfMade();
    slider.setOrientation(0);
    slider.setRailStyle(2);
    slider.setMax(1);
    slider.setSliderImage(movieKnob());
    slider.resize(232, 10);
    PositionSliderEvents& events = slider.sliderEvents();
    events.Click = [this] { seekToSlider(); };
    events.MouseDown = [this](int16_t) { seekToSlider(); };
    events.MouseUp = [this](int16_t) { seekToSlider(); };
    // A label may show the position.
    events.Change = [this] { m_window.liveTextDue(); };
}

void PageMedia::startMusicAfterFirstPaint() {
    BackgroundMusic::listFolder(m_window);
    // While the first page's intro movie plays the music stays silent; the intro's end starts
    // it from the first file.
    if (IntroWindow::isLoaded() && !IntroWindow::instance().restored()) return;
    if (m_window.musicList.files().isEmpty()) return;
    // Making the player runs the start's other late steps first, as before any use of it.
    m_musicStart->set([this] { BackgroundMusic::playFirst(m_window); });
}

void PageMedia::dropLateStarts() {
    m_musicStart->drop();
    m_soundsStart->drop();
}

void PageMedia::prepareSoundsAfterFirstPaint() {
    m_soundsStart->set([this] { ProjectSounds::prepare(m_window.appFolder.Text()); });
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
    m_window.oldPageCapture = m_canvas->oldPage();
}

void PageMedia::playTransition(const QString& code) {
    m_canvas->play(code);
}

void PageMedia::showPageAsIs() {
    m_canvas->uncover();
}

void PageMedia::pageBuilt(const QString& transitionCode) {
    if (!WindowCapture::isPageTransition(transitionCode)) m_canvas->uncover();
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
