#pragma once

#include "toolkit/Timer.h"
#include "windows/SlideShowWindowHost.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>

class QLabel;

namespace korvane {

template <class W> class SingleWindow;

class FileListBox;
class MediaPlayer;
class WindowButton;

// The pictures of one folder shown one at a time, each at its own size and centred on a black
// full-screen window, the next one every three seconds, with music of its own that loops. A row
// of small buttons closes, minimises, plays, pauses and steps the show; two counters read the
// number of the picture shown and of all pictures. One window at a time.
class SlideShowWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kIntervalMs = 3000;
    // Files with these endings are shown; letter case does not matter. A file ending in ".jpeg"
    // is not: stored shows were made with this list.
    static inline const QString kPattern = QStringLiteral("*.bmp;*.jpg;*.gif;*.ico");
    // The show's music, a file of the application folder.
    static inline const QString kMusic = QStringLiteral("data\\slideshow.mp3");
    // The corner label's right and bottom edges lie this far beyond the window (twips).
    static constexpr int kCornerOverhangTwips = 20;

    // The buttons in the order of the row, left to right.
    enum Button { Close, Minimise, Play, Pause, Previous, Next, ButtonCount };

    static SlideShowWindow& instance();
    static bool isLoaded();
    static void unloadIfLoaded();

    void setHost(SlideShowWindowHost host) { m_host = std::move(host); }

    // Points the show at a folder (a full path), starts its clock, stops the background music
    // and shows the window. A folder that cannot be listed keeps the former list; the picture
    // shown stays until the next step.
    void open(const QString& folder);

    // The next and the previous picture, wrapping at both ends; neither restarts the clock.
    void nextPicture();
    void previousPicture();
    void pause() { m_clock.setEnabled(false); }
    void play() { m_clock.setEnabled(true); }
    void minimise();
    // The close button: the background music starts again, then the window unloads. Any other
    // close leaves the background music silent.
    void closeByButton();

    // The music's end starts it again.
    void onMusicFinished(bool finished);

    const QString& folder() const { return m_folder; }
    const FileListBox& files() const { return *m_files; }
    const QImage& picture() const { return m_picture; }
    // Where the picture is drawn (pixels of the window).
    QRect pictureRect() const { return m_pictureRect; }
    QString shownNumber() const;
    QString totalNumber() const;
    QLabel& cornerLabel() const { return *m_corner; }
    MediaPlayer& music() const { return *m_music; }
    WindowButton& button(Button which) const { return *m_buttons[which]; }
    Timer& clock() { return m_clock; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class SingleWindow<SlideShowWindow>;
    SlideShowWindow();
    void step(int direction);
    void placeChildren();
    void startMusic(const QString& path);

    SlideShowWindowHost m_host;
    QString m_folder;
    FileListBox* m_files;
    MediaPlayer* m_music;
    QLabel* m_shown;
    QLabel* m_separator;
    QLabel* m_total;
    QLabel* m_corner;
    std::array<WindowButton*, ButtonCount> m_buttons{};
    Timer m_clock;
    QImage m_picture;
    QRect m_pictureRect;
};

} // namespace korvane
