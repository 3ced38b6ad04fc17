#include "windows/IntroWindow.h"

#include "controls/buttons/WindowButton.h"
#include "controls/media/MediaPlayer.h"
#include "controls/media/VideoArea.h"
#include "core/PathResolver.h"
#include "toolkit/Twips.h"
#include "windows/SingleWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>

namespace korvane {

namespace {

constexpr int kButtonMarginTwips = 400;
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;

// The skip button as the window was laid out: a framed gradient face in its own colours, black
// with a white caption, also while the pointer is over it.
void layOutSkipButton(WindowButton& button) {
    button.DisableRefresh();
    button.setName(QStringLiteral("chameleonButton1"));
    button.setCaption(QStringLiteral("S K I P"));
    button.setButtonType(3);
    button.setColorScheme(2);
    button.setBackColor(kBlack);
    button.setBackOver(kBlack);
    button.setForeColor(kWhite);
    button.setForeOver(kWhite);
    button.setUseMaskColor(true);
    button.setFontName(QStringLiteral("Trebuchet MS"));
    button.setFontSize(8.25f);
    button.setFontBold(true);
    button.resize(81, 25);
    button.Refresh();
}

} // namespace

IntroWindow& IntroWindow::instance() {
    return SingleWindow<IntroWindow>::instance();
}

bool IntroWindow::isLoaded() {
    return SingleWindow<IntroWindow>::isOpen();
}

void IntroWindow::unloadIfLoaded() {
    SingleWindow<IntroWindow>::closeIfOpen();
}

IntroWindow::IntroWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_player(new MediaPlayer(this)),
      m_skip(new WindowButton(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setWindowState(Qt::WindowMaximized);
    m_player->setBorderStyle(0);
    m_player->videoArea()->setAspectRatioMode(Qt::KeepAspectRatio);
    layOutSkipButton(*m_skip);
    m_skip->setVisibleValue(true);
    m_skip->buttonEvents().Click = [this] { restoreOnSkip(); };
    // Under the pointer the caption's resting colour turns black and back to white when the
    // pointer leaves; the hover face shows its caption in the hover colour meanwhile.
    m_skip->buttonEvents().MouseOver = [this] { m_skip->setForeColor(kBlack); };
    m_skip->buttonEvents().MouseOut = [this] { m_skip->setForeColor(kWhite); };

    m_player->playerEvents().OnFinished = [this](bool finished) {
        if (finished) restoreOnEnd();
    };
    // The music stays silent while the movie runs. The player's last report after its end
    // (not running) comes after the restore has started the music again, so it stops nothing.
    m_player->playerEvents().movierun = [this](bool running) {
        if (running && !m_restored && m_host.stopBackgroundMusic) m_host.stopBackgroundMusic();
    };
    m_player->playerEvents().DblClick = [this] { restoreOnSkip(); };

    // Playback starts once the window has loaded; a second timer watches for a movie that
    // could not be opened.
    m_startTimer.setInterval(1);
    m_startTimer.setHandler([this] { onStartTimer(); });
    m_startTimer.setEnabled(true);
    m_watchTimer.setEnabled(false);
    m_watchTimer.setInterval(1);
    m_watchTimer.setHandler([this] { onWatchTimer(); });
    placeChildren();
}

void IntroWindow::setMovieName(const QString& name) {
    m_movieName = name;
    if (name.isEmpty() || name == QStringLiteral("0")) {
        restoreOnEnd();
        return;
    }
    const QString path =
        PathResolver::applicationFolderWithSeparator() + QStringLiteral("Data\\") + name;
    if (!QFileInfo(PathResolver::resolve(path)).isFile()) {
        restoreOnEnd();
        return;
    }
    m_player->setFileName(path);
    m_player->PlayAMovie();
    m_watchTimer.setEnabled(true);
}

void IntroWindow::onStartTimer() {
    m_startTimer.setEnabled(false);
    if (m_restored) return;
    if (m_host.stopBackgroundMusic) m_host.stopBackgroundMusic();
    m_player->show();
    m_player->PlayAMovie();
}

void IntroWindow::onWatchTimer() {
    // The media loads in the background: only an open that has failed ends the intro.
    if (m_player->openFailed()) restoreOnEnd();
}

void IntroWindow::restoreOnSkip() {
    if (m_restored) return;
    m_restored = true;
    if (m_host.setMainLeft) m_host.setMainLeft(m_mainLeft);
    if (m_host.setMainOpacity) m_host.setMainOpacity(255);
    if (m_host.showMain) m_host.showMain();
    close();
}

void IntroWindow::restoreOnEnd() {
    if (m_restored) return;
    m_restored = true;
    if (m_host.setMainLeft) m_host.setMainLeft(m_mainLeft);
    if (m_host.showMain) m_host.showMain();
    const auto setOpacity = m_host.setMainOpacity;
    close();
    if (setOpacity) setOpacity(255);
}

void IntroWindow::placeChildren() {
    const int w = width();
    const int h = height();
    // The movie fills the stage (so it stands centred), its picture whole between black bars; a
    // player without a size would show nothing at all.
    m_player->Move(0, 0, float(Twips::fromPixels(w)), float(Twips::fromPixels(h)));
    const int margin = Twips::toPixels(kButtonMarginTwips);
    m_skip->move(w - (m_skip->width() + margin), h - (m_skip->height() + margin));
}

void IntroWindow::resizeEvent(QResizeEvent*) {
    placeChildren();
}

void IntroWindow::mouseDoubleClickEvent(QMouseEvent*) {
    restoreOnSkip();
}

void IntroWindow::closeEvent(QCloseEvent* event) {
    m_startTimer.setEnabled(false);
    m_watchTimer.setEnabled(false);
    m_player->StopAMovie();
    if (m_host.restartBackgroundMusic) m_host.restartBackgroundMusic();
    event->accept();
}

} // namespace korvane
