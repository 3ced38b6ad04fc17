/*
 * Steps through the pictures of a folder, driven by a clock or by buttons. A hidden file list
 * holds the names and the current position, and the clock and the Next button both go through
 * step, which moves that position, loads the file, recomputes the layout and refreshes the
 * counters. The constructor builds the children and starts the music but leaves the clock off;
 * open then sets the folder and starts the clock. A hidden player supplies the music, and its
 * finished event starts it again.
 */
#include "windows/SlideShowWindow.h"

#include "controls/buttons/WindowButton.h"
#include "controls/media/MediaPlayer.h"
#include "core/PathResolver.h"
#include "toolkit/FileListBox.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/Twips.h"
#include "windows/SingleWindow.h"

#include <QLabel>
#include <QPainter>

namespace korvane {

namespace {

// The entries of kButtons must keep the order of the Button enum: the constructor stores the
// button made from entry i in m_buttons[i], and the click handlers are attached by enum name.
struct ButtonSpec {
    int leftTwips;
    const char* tip;
    const char* caption;
};

// The row of buttons: their places (twips from the left), tooltips and the signs they show.
constexpr ButtonSpec kButtons[SlideShowWindow::ButtonCount] = {
    {120, "Close Slide Show", "x"}, {420, "Minimize Slide Show", "\u2013"},
    {840, "Play Slide Show", ">"},  {1200, "Pasue Slide Show", "||"},
    {1680, "previous Image", "<"},  {2040, "Next Image", "\u00BB"},
};
constexpr int kButtonTopTwips = 30;
constexpr int kButtonWidthTwips = 250;
constexpr int kButtonHeightTwips = 255;

QRect twipsRect(int left, int top, int width, int height) {
    return {Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
            Twips::toPixels(height)};
}

// The parent owns the label. Its transparent background lets the window's black show through.
QLabel* counterLabel(QWidget* parent, const QString& text, const char* colour, double points,
                     const QRect& place, const QString& tip) {
    auto* label = new QLabel(text, parent);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(points);
    label->setFont(arial);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    label->setGeometry(place);
    label->setToolTip(tip);
    return label;
}

} // namespace

SlideShowWindow& SlideShowWindow::instance() {
    return SingleWindow<SlideShowWindow>::instance();
}

bool SlideShowWindow::isLoaded() {
    return SingleWindow<SlideShowWindow>::isOpen();
}

void SlideShowWindow::unloadIfLoaded() {
    SingleWindow<SlideShowWindow>::closeIfOpen();
}

SlideShowWindow::SlideShowWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_files(new FileListBox(this)),
      m_music(new MediaPlayer(this)) {
    setObjectName(QStringLiteral("SlideShowWindow"));
    setWindowTitle(QStringLiteral("Slide Show"));
    // SingleWindow relies on this: closing destroys the window, its QPointer turns null, and the
    // next instance() makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setWindowState(Qt::WindowMaximized);

    m_files->setPattern(kPattern);
    // The list and the player work unseen, one for the file names and the position, the other for
    // its sound.
    m_files->setVisible(false);
    m_music->setVisible(false);
    m_music->playerEvents().OnFinished = [this](bool finished) { onMusicFinished(finished); };

    m_shown = counterLabel(this, QStringLiteral("0"), "white", 12, twipsRect(2520, 0, 495, 375),
                           QStringLiteral("No. Of Image"));
    m_separator = counterLabel(this, QStringLiteral("/"), "red", 13.5, twipsRect(3000, 0, 135, 375),
                               QString());
    m_total = counterLabel(this, QStringLiteral("0"), "white", 12, twipsRect(3240, 0, 495, 375),
                           QStringLiteral("No. of All Imeges"));
    m_corner = new QLabel(QStringLiteral("Korvane"), this);
    m_corner->setStyleSheet(QStringLiteral("color: rgb(21, 100, 157); background: black;"));
    // The label needs its final size before placeChildren, which works out its position from its
    // width and height.
    m_corner->adjustSize();

    for (int i = 0; i < ButtonCount; ++i) {
        auto* button = new WindowButton(this);
        button->setColorScheme(1);
        button->setCaption(QString::fromUtf8(kButtons[i].caption));
        button->setToolTip(QString::fromLatin1(kButtons[i].tip));
        button->setGeometry(twipsRect(kButtons[i].leftTwips, kButtonTopTwips, kButtonWidthTwips,
                                      kButtonHeightTwips));
        m_buttons[i] = button;
    }
    m_buttons[Close]->buttonEvents().Click = [this] { closeByButton(); };
    m_buttons[Minimise]->buttonEvents().Click = [this] { minimise(); };
    m_buttons[Play]->buttonEvents().Click = [this] { play(); };
    m_buttons[Pause]->buttonEvents().Click = [this] { pause(); };
    m_buttons[Previous]->buttonEvents().Click = [this] { previousPicture(); };
    m_buttons[Next]->buttonEvents().Click = [this] { nextPicture(); };

    m_clock.setInterval(kIntervalMs);
    // The clock waits for open(), as there is no folder to step through yet.
    m_clock.setEnabled(false);
    m_clock.setHandler([this] { nextPicture(); });

    // The music starts as the window loads; a missing file plays nothing and the show runs on.
    startMusic(PathResolver::applicationFolderWithSeparator() + kMusic);
    placeChildren();
}

void SlideShowWindow::startMusic(const QString& path) {
    m_music->setFileName(path);
    m_music->PlayAMovie();
}

// The folder is kept here as well as in the list, because step joins it with the list's bare file
// name. No picture is loaded at this point; that is left to the first step.
void SlideShowWindow::open(const QString& folder) {
    m_folder = folder;
    m_files->setPath(folder);
    m_clock.setEnabled(true);
    placeChildren();
    if (m_host.stopBackgroundMusic) m_host.stopBackgroundMusic();
    show();
}

void SlideShowWindow::nextPicture() {
    step(1);
}

void SlideShowWindow::previousPicture() {
    step(-1);
}

// Of 5 files, the next after index 4 is 0, as 5 == 4 + 1, and the one before index 0 is 4. With
// nothing selected (-1), a step back also goes to the last file. An empty file name skips the
// load.
void SlideShowWindow::step(int direction) {
    const int index = m_files->ListIndex();
    const int count = m_files->ListCount();
    if (direction > 0)
        m_files->setListIndex(count == index + 1 ? 0 : index + 1);
    else
        m_files->setListIndex(index < 1 ? count - 1 : index - 1);
    // A picture that cannot be loaded leaves the last one, and the counters still move on.
    if (!m_files->FileName().isEmpty()) {
        const std::optional<Picture> loaded =
            PictureLoader::LoadPicture(m_folder + u'\\' + m_files->FileName());
        QImage image = loaded ? PictureLoader::toImage(*loaded) : QImage();
        if (!image.isNull()) m_picture = std::move(image);
    }
    // Must follow the load: the picture's rectangle is computed from the size of the image now
    // held.
    placeChildren();
    m_total->setText(QString::number(m_files->ListCount()));
    // The list counts from 0, the label from 1.
    m_shown->setText(QString::number(m_files->ListIndex() + 1));
    update();
}

QString SlideShowWindow::shownNumber() const {
    return m_shown->text();
}

QString SlideShowWindow::totalNumber() const {
    return m_total->text();
}

void SlideShowWindow::minimise() {
    // Adding the flag keeps the maximised state, so the window comes back maximised when restored.
    setWindowState(windowState() | Qt::WindowMinimized);
}

void SlideShowWindow::closeByButton() {
    if (m_host.restartBackgroundMusic) m_host.restartBackgroundMusic();
    // The clock and the music are stopped first, because close() only schedules the deletion and
    // the object lives on for a moment.
    m_clock.setEnabled(false);
    m_music->StopAMovie();
    close();
}

void SlideShowWindow::onMusicFinished(bool finished) {
    // A report with finished false does not start the music again.
    if (finished) startMusic(PathResolver::applicationFolderWithSeparator() + kMusic);
}

// An outer size of 1920 by 1080 and a picture of 801 by 600 give the corner 960 - 400 = 560, 540 -
// 300 = 240. A picture larger than the window gets a negative corner and is cut off at the edges.
// Without a picture the rectangle is empty.
void SlideShowWindow::placeChildren() {
    // The window's outer size places the picture and the corner label.
    const QSize outer = frameGeometry().size();
    const QSize picture = m_picture.size();
    m_pictureRect = QRect(
        QPoint(outer.width() / 2 - picture.width() / 2, outer.height() / 2 - picture.height() / 2),
        picture);
    const int overhang = Twips::toPixels(kCornerOverhangTwips);
    m_corner->move(outer.width() - m_corner->width() + overhang,
                   outer.height() - m_corner->height() + overhang);
}

void SlideShowWindow::resizeEvent(QResizeEvent*) {
    // The positions depend on the window's size, so they are worked out again whenever it changes,
    // as when the window is maximised.
    placeChildren();
}

void SlideShowWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only the rectangle's corner is used, so the picture is drawn without scaling.
    if (!m_picture.isNull()) painter.drawImage(m_pictureRect.topLeft(), m_picture);
}

} // namespace korvane
