#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace korvane {

template <class W> class SingleWindow;

class MediaPlayer;
class PositionSlider;

// A movie in its own window over the whole client area, with a seek bar and a close button
// along the bottom edge of the picture. It plays a file, or takes the page movie over at its
// position and hands it back, at its own position, when it closes. One instance at a time.
class MovieWindow : public QWidget {
    Q_OBJECT
  public:
    // The one window, created on first use.
    static MovieWindow& instance();
    static bool isLoaded();
    // Closes the window when it exists (running its closing hand-over).
    static void unloadIfLoaded();

    MediaPlayer& player() { return *m_player; }
    PositionSlider& seekBar() { return *m_seekBar; }
    QPushButton& closeButton() { return *m_closeButton; }
    // True while the window holds the page movie it took over.
    bool holdsPageMovie() const { return m_holdsPageMovie; }

    // Shows the window and plays the file (the caller stops the background music first).
    void playFile(const QString& path);
    // Shows the window maximised and continues the page movie in it at the page movie's
    // position (the paused position when it is paused); the page movie stops.
    void takeOverPageMovie(MediaPlayer& pageMovie);

    // Places the movie over the client area, the seek bar and the button along its bottom
    // edge, and sets the seek bar to the movie's length and position in whole seconds.
    void layoutOnProgress();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class SingleWindow<MovieWindow>;
    MovieWindow();
    void handBack();

    MediaPlayer* m_player;
    PositionSlider* m_seekBar;
    QPushButton* m_closeButton;
    QPointer<MediaPlayer> m_pageMovie;
    bool m_holdsPageMovie = false;
    bool m_handedBack = false;
};

} // namespace korvane
