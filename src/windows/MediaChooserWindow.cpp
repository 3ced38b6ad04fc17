/*
 * Builds a fixed-size picker that browses the machine's folders and hands the chosen media file to
 * the page's movie player. The file list holds the current folder: the drive and folder lists both
 * go through setFolder, which moves the file list first and then refills the folder list from the
 * path it reports. The filter buttons change the file list's pattern and leave the folder alone. A
 * double click on the file list queues pickFile, which works through the host's callbacks and
 * closes the window, so the host must be set before a pick can play anything.
 */
#include "windows/MediaChooserWindow.h"

#include "controls/media/MediaPlayer.h"
#include "toolkit/FileListBox.h"
#include "toolkit/Twips.h"
#include "windows/SingleWindow.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace korvane {

const QString MediaChooserWindow::kSoundPattern = QStringLiteral("*.mp3;*.wma;*.wav;*.mdi");
const QString MediaChooserWindow::kMoviePattern = QStringLiteral("*.avi;*.wmv;*.asf;*.mpg");
// Spells out the sound and movie patterns joined together, so an extension added to either one has
// to be added here as well.
const QString MediaChooserWindow::kAllPattern =
    QStringLiteral("*.mp3;*.wma;*.wav;*.mdi;*.avi;*.wmv;*.asf;*.mpg");

namespace {

// Takes twips and converts the four values separately.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                 Twips::toPixels(height));
}

// A coloured caption strip, owned by the parent. Its 8415 twips exceed the window's width of 8190,
// so it reaches the right edge.
QLabel* band(QWidget* parent, const QString& caption, int top) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(twipsRect(0, top, 8415, 495));
    label->setAutoFillBackground(true);
    label->setStyleSheet(
        QStringLiteral("background: rgb(111, 158, 223); color: white; font: bold 18pt Arial;"));
    return label;
}

} // namespace

MediaChooserWindow& MediaChooserWindow::instance() {
    return SingleWindow<MediaChooserWindow>::instance();
}

bool MediaChooserWindow::isLoaded() {
    return SingleWindow<MediaChooserWindow>::isOpen();
}

void MediaChooserWindow::unloadIfLoaded() {
    SingleWindow<MediaChooserWindow>::closeIfOpen();
}

MediaChooserWindow::MediaChooserWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_drives(new QComboBox(this)), m_folders(new QListWidget(this)),
      m_files(new FileListBox(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Select Your Media Files"));
    setFixedSize(Twips::toPixels(8190), Twips::toPixels(4755));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    band(this, QStringLiteral(" Select Your Media Files"), 0);
    band(this, QString(), 4320);

    m_drives->setGeometry(twipsRect(800, 840, 2655, 315));
    // Volumes that are not ready are left out. The item text is the root path itself, which
    // textActivated later passes straight to setDrive.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) m_drives->addItem(volume.rootPath());
    }
    m_folders->setGeometry(twipsRect(800, 1200, 2655, 3015));
    m_files->Move(3480, 1320, 2775, 2760);
    m_files->setPattern(kAllPattern);

    const char* captions[] = {"Sound Files Only", "Movie File Only", "All Media Files"};
    const QString patterns[] = {kSoundPattern, kMoviePattern, kAllPattern};
    for (int i = 0; i < 3; ++i) {
        m_filters[i] = new QPushButton(QLatin1String(captions[i]), this);
        // The tops come out at 2040, 2520 and 3000 twips; with a height of 375 that leaves 105
        // between buttons.
        m_filters[i]->setGeometry(twipsRect(6360, 2040 + 480 * i, 1695, 375));
        // Captured by value, because the patterns array is gone once the constructor returns while
        // the button can be clicked much later.
        const QString pattern = patterns[i];
        connect(m_filters[i], &QPushButton::clicked, this,
                [this, pattern] { m_files->setPattern(pattern); });
    }
    // textActivated reports the user's choice and not changes made by code, so filling or setting
    // the box does not move the folder.
    connect(m_drives, &QComboBox::textActivated, this, &MediaChooserWindow::setDrive);
    connect(m_folders, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The text is read before setFolder runs, since refilling the list deletes the item. For
        // ".." in /a/b the path is /a/b/.., which setFolder cleans to /a.
        setFolder(QDir(folder()).absoluteFilePath(item->text()));
    });
    // Double clicks anywhere on the file list pick the selected file.
    for (QWidget* child : m_files->findChildren<QWidget*>())
        child->installEventFilter(this);
    m_files->installEventFilter(this);

    // The lists open on the process's current folder.
    setFolder(QDir::currentPath());
}

QPushButton& MediaChooserWindow::filterButton(int index) {
    // An index out of range gives the nearest button: -1 the first, 7 the last.
    return *m_filters[std::clamp(index, 0, 2)];
}

QString MediaChooserWindow::folder() const {
    return m_files->Path();
}

void MediaChooserWindow::setDrive(const QString& root) {
    // A drive that cannot be read keeps the lists on the previous folder.
    setFolder(root);
}

bool MediaChooserWindow::setFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    // Both refusals come before the folder list is touched, so a failure leaves the two lists in
    // agreement.
    if (!QDir(clean).isReadable()) return false;
    if (!m_files->setPath(clean)) return false;
    fillFolders();
    return true;
}

// Reads the folder back from the file list, so it must run after setPath has succeeded. A root
// gets no ".." entry.
void MediaChooserWindow::fillFolders() {
    m_folders->clear();
    QDir dir(folder());
    if (!dir.isRoot()) m_folders->addItem(QStringLiteral(".."));
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    m_folders->addItems(names);
}

// A root already ends in a separator: "/" and "a.mp3" give "/a.mp3", while "/music" gives
// "/music/a.mp3".
QString MediaChooserWindow::pickedPath(const QString& folder, const QString& name) {
    if (folder.endsWith('/') || folder.endsWith('\\')) return folder + name;
    return folder + '/' + name;
}

void MediaChooserWindow::pickFile(const QString& name) {
    // A double click with no file selected arrives here as an empty name and leaves the window
    // open.
    if (name.isEmpty()) return;
    if (m_host.stopBackgroundMusic) m_host.stopBackgroundMusic();
    // Without a page movie nothing is played, but the music has been stopped and the window still
    // closes.
    MediaPlayer* movie = m_host.pageMovie ? m_host.pageMovie() : nullptr;
    if (movie) {
        movie->setFileName(pickedPath(folder(), name));
        movie->PlayAMovie();
        // Placed after the open, as the page's movie area says.
        if (m_host.movieArea) {
            const QRectF area = m_host.movieArea();
            movie->setLeft(float(area.left()));
            movie->setTop(float(area.top()));
            movie->setHeight(float(area.height()));
            movie->setWidth(float(area.width()));
        }
        movie->setVisible(true);
    }
    close();
}

bool MediaChooserWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Queued so that the list finishes handling the double click before the pick closes this
        // window. The file name is read when the queued call runs, and Qt drops the call if the
        // window is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { pickFile(m_files->FileName()); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korvane
