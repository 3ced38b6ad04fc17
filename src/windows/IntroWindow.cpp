#include "windows/IntroWindow.h"

#include "controls/media/MediaPlayer.h"
#include "core/PathResolver.h"
#include "toolkit/Twips.h"
#include "windows/SingleWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>

namespace korvane {

namespace {

constexpr int kButtonMarginTwips = 400;

void setTextColour(QPushButton& button, const char* colour) {
    button.setStyleSheet(
        QStringLiteral("QPushButton { background: black; border: none; color: %1; }")
            .arg(QLatin1String(colour)));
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
      m_skip(new QPushButton(QStringLiteral("S K I P"), this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setWindowState(Qt::WindowMaximized);
    m_player->setBorderStyle(0);
    QFont trebuchet("Trebuchet MS");
    trebuchet.setPointSizeF(8.25);
    trebuchet.setBold(true);
    m_skip->setFont(trebuchet);
    setTextColour(*m_skip, "white");
    m_skip->installEventFilter(this);
    connect(m_skip, &QPushButton::clicked, this, &IntroWindow::restoreOnSkip);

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
    m_player->move(w / 2 - m_player->width() / 2, h / 2 - m_player->height() / 2);
    const int margin = Twips::toPixels(kButtonMarginTwips);
    m_skip->adjustSize();
    m_skip->move(w - (m_skip->width() + margin), h - (m_skip->height() + margin));
}

void IntroWindow::resizeEvent(QResizeEvent*) {
    placeChildren();
}

void IntroWindow::mouseDoubleClickEvent(QMouseEvent*) {
    restoreOnSkip();
}

bool IntroWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_skip) {
        if (event->type() == QEvent::Enter) setTextColour(*m_skip, "black");
        if (event->type() == QEvent::Leave) setTextColour(*m_skip, "white");
    }
    return QWidget::eventFilter(watched, event);
}

void IntroWindow::closeEvent(QCloseEvent* event) {
    m_startTimer.setEnabled(false);
    m_watchTimer.setEnabled(false);
    m_player->StopAMovie();
    if (m_host.restartBackgroundMusic) m_host.restartBackgroundMusic();
    event->accept();
}

} // namespace korvane
