/*
 * Plays a movie in a maximised black window and, when it was borrowed from the page, returns it on
 * closing. The player's movierun report drives layoutOnProgress, which refreshes both the
 * placement and the seek bar; the seek bar's mouse events go the other way and move the player. A
 * take-over remembers the page's player, and closeEvent runs handBack before stopping its own
 * player, because the hand-over reads that player's state and position.
 */
#include "windows/MovieWindow.h"

#include "controls/media/MediaPlayer.h"
#include "controls/media/PositionSlider.h"
#include "core/Conversions.h"
#include "toolkit/Twips.h"
#include "windows/SingleWindow.h"

#include <QCloseEvent>
#include <QPushButton>

namespace korvane {

namespace {

// These sizes are in twips, as the player and the seek bar measure; the button is a plain Qt
// widget and needs them converted to pixels.
constexpr float kSeekBarHeight = 240;
constexpr float kButtonWidth = 495;
constexpr float kButtonHeight = 240;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN, infinity and values beyond 32
// bits give 0; the test has to precede the cast, which is undefined for them.
int32_t wholeSeconds(double seconds) {
    const double rounded = conv::roundHalfEven(seconds);
    if (!std::isfinite(rounded) || rounded > 2147483647.0 || rounded < -2147483648.0) return 0;
    return int32_t(rounded);
}

} // namespace

MovieWindow& MovieWindow::instance() {
    return SingleWindow<MovieWindow>::instance();
}

bool MovieWindow::isLoaded() {
    return SingleWindow<MovieWindow>::isOpen();
}

void MovieWindow::unloadIfLoaded() {
    SingleWindow<MovieWindow>::closeIfOpen();
}

MovieWindow::MovieWindow()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowSystemMenuHint),
      m_player(new MediaPlayer(this)), m_seekBar(new PositionSlider(this)),
      m_closeButton(new QPushButton(QStringLiteral("X"), this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Movie Window"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setWindowState(Qt::WindowMaximized);

    m_seekBar->setOrientation(0);
    m_seekBar->setMax(1);
    // A starting place until the first movierun report lays the window out.
    m_seekBar->Move(1200, 4680, 3480, kSeekBarHeight);
    QFont arial("Arial");
    arial.setPointSizeF(8.25);
    arial.setBold(true);
    m_closeButton->setFont(arial);
    m_closeButton->setGeometry(0, 0, Twips::toPixels(kButtonWidth), Twips::toPixels(kButtonHeight));

    // Both values of the report trigger the layout, so it also runs when the movie stops.
    m_player->playerEvents().movierun = [this](bool) { layoutOnProgress(); };
    m_player->playerEvents().DblClick = [this] { close(); };
    // The bar's value is in whole seconds because layoutOnProgress sets its range from the movie's
    // length, so a seek lands on a full second.
    const auto seek = [this] { m_player->MovieSeek(m_seekBar->Value()); };
    m_seekBar->sliderEvents().Click = seek;
    m_seekBar->sliderEvents().MouseDown = [seek](int16_t) { seek(); };
    m_seekBar->sliderEvents().MouseUp = [seek](int16_t) { seek(); };
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void MovieWindow::layoutOnProgress() {
    // Each step stands alone: a value the seek bar refuses leaves the rest of the layout to run.
    m_player->Move(0, 0, float(Twips::fromPixels(width())), float(Twips::fromPixels(height())));
    // The maximum goes first, so that the position is set against this movie's length and not the
    // previous range.
    m_seekBar->setMax(wholeSeconds(m_player->FileLength()));
    m_seekBar->setValue(wholeSeconds(m_player->CurrentPosition()));
    m_seekBar->setWidth(m_player->Width());
    m_seekBar->setTop(m_player->Top() + m_player->Height() - m_seekBar->Height());
    // Bottom edge less the button's height: a picture 9000 twips high at top 0 puts the button at
    // 8760.
    const float buttonTop = m_player->Top() + m_player->Height() - kButtonHeight;
    m_closeButton->move(Twips::toPixels(m_player->Left()), Twips::toPixels(buttonTop));
    m_seekBar->setLeft(m_player->Left() + kButtonWidth);
    // The bar and the button are siblings of the player and lie over its picture, so they must be
    // stacked above it.
    m_seekBar->raise();
    m_closeButton->raise();
}

void MovieWindow::playFile(const QString& path) {
    show();
    m_player->setFileName(path);
    m_player->PlayAMovie();
}

void MovieWindow::takeOverPageMovie(MediaPlayer& pageMovie) {
    show();
    m_player->setFileName(pageMovie.FileName());
    m_player->PlayAMovie();
    // A paused page movie goes on from where it was paused, not from the start.
    m_player->MovieSeek(pageMovie.heldPosition());
    pageMovie.StopAMovie();
    // Held through a QPointer, which turns null if the page's player is destroyed while this
    // window is open.
    m_pageMovie = &pageMovie;
    m_holdsPageMovie = true;
    setWindowState(Qt::WindowMaximized);
}

void MovieWindow::handBack() {
    // A window can receive more than one close event; the flag lets the hand-over run once and is
    // not reset.
    if (m_handedBack) return;
    m_handedBack = true;
    if (!m_holdsPageMovie) return;
    m_holdsPageMovie = false;
    MediaPlayer* pageMovie = m_pageMovie.data();
    // A page movie hidden in the meantime (the page changed) stays as it is, and a movie that
    // played to its end here is not started again from the beginning.
    if (!pageMovie || !pageMovie->Visible()) return;
    if (m_player->state() == MediaPlayer::State::Finished) return;
    // Read while this window's player still has the movie; closeEvent stops it right after this
    // method returns.
    const double position = m_player->heldPosition();
    // No file name is set, since the take-over only read the page player's name. Playing comes
    // before the seek, as in takeOverPageMovie.
    pageMovie->PlayAMovie();
    pageMovie->MovieSeek(position);
}

void MovieWindow::closeEvent(QCloseEvent* event) {
    handBack();
    m_player->StopAMovie();
    event->accept();
}

} // namespace korvane
