#pragma once

#include "toolkit/Timer.h"
#include "windows/IntroWindowHost.h"

#include <QPointer>
#include <QWidget>

namespace korvane {

template <class W> class SingleWindow;

class MediaPlayer;
class WindowButton;

// Plays a page's intro movie over the whole screen before the page is seen, while the main
// window is hidden and the music silent. The movie's end, a movie that cannot be opened, the
// skip button or a double click restore the main window and close this one.
class IntroWindow : public QWidget {
    Q_OBJECT
  public:
    static IntroWindow& instance();
    static bool isLoaded();
    static void unloadIfLoaded();

    void setHost(IntroWindowHost host) { m_host = std::move(host); }
    // The main window's left position (twips) to restore.
    void setMainLeft(float twips) { m_mainLeft = twips; }
    float mainLeft() const { return m_mainLeft; }

    // Writing the movie's name (a file of the data folder) starts it; "" or "0" restores the
    // main window at once.
    void setMovieName(const QString& name);
    const QString& movieName() const { return m_movieName; }

    MediaPlayer& player() { return *m_player; }
    WindowButton& skipButton() { return *m_skip; }
    bool restored() const { return m_restored; }

    // Timers, public so tests run them directly.
    void onStartTimer();
    void onWatchTimer();
    Timer& watchTimer() { return m_watchTimer; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class SingleWindow<IntroWindow>;
    IntroWindow();
    void restoreOnSkip();
    void restoreOnEnd();
    void placeChildren();

    IntroWindowHost m_host;
    MediaPlayer* m_player;
    WindowButton* m_skip;
    Timer m_startTimer;
    Timer m_watchTimer;
    QString m_movieName = QStringLiteral("Label1");
    float m_mainLeft = 10;
    bool m_restored = false;
};

} // namespace korvane
