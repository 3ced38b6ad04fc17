/*
 * Wraps a DownloadStripe in a modal dialog and turns its events into a headline and a status text.
 * Two single-shot timers frame the transfer: the first starts it once the dialog's event loop
 * runs, the second closes the dialog a little after the file was saved. Data goes from the stored
 * address and folder to the stripe, and the saved path comes back through fileSaved() to
 * onCloseTimer(). Closing the dialog cancels a pending start and a running transfer.
 */
#include "windows/DownloadWindow.h"

#include "controls/buttons/PushButton.h"
#include "core/PlatformServices.h"
#include "services/SpecialFolders.h"
#include "toolkit/DeferredInput.h"
#include "windows/DownloadStripe.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace korvane {

namespace {
const QString kWaitText = QStringLiteral("Please wait download in progress .....");
const QString kFailedText = QStringLiteral("The download failed.");
const QString kStoppedText = QStringLiteral("Download stopped");
constexpr int kStartDelayMs = 200;
// Long enough for the user to see the finished bar before the window goes.
constexpr int kCloseDelayMs = 800;
} // namespace

DownloadWindow::DownloadWindow(QWidget* parent)
    : QDialog(parent), m_waitLabel(new QLabel(kWaitText, this)), m_status(new QLabel(this)),
      m_stripe(new DownloadStripe(this)), m_cancel(new PushButton(this)),
      m_startTimer(new QTimer(this)), m_closeTimer(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Downloading...."));
    setModal(true);
    setFixedSize(420, 150);
    m_waitLabel->setGeometry(12, 10, 396, 18);
    m_stripe->setGeometry(12, 34, 396, 48);
    m_status->setGeometry(12, 86, 396, 18);
    m_cancel->setGeometry(316, 112, 92, 28);
    m_cancel->setCaption(QStringLiteral("Cancel"));
    // close() leads to closeEvent(), which stops the transfer, so the button needs no cancel code
    // of its own.
    m_cancel->events().Click = [this] { close(); };
    m_stripe->downloadEvents().DownloadProgress = [this](qint64, qint64) {
        m_waitLabel->setText(kWaitText);
        // The stripe raises this event before it composes its new status line, so the text copied
        // here is the caption as the last one-second tick left it.
        m_status->setText(m_stripe->Caption());
    };
    // A failure is said as one, with its reason, and the window stays open.
    m_stripe->downloadEvents().DownloadError = [this](int, const QString&) {
        m_waitLabel->setText(kFailedText);
        m_status->setText(m_stripe->Caption());
    };
    m_stripe->downloadEvents().DownloadComplete = [this](const QString& path) { fileSaved(path); };
    // Stop says that nothing arrives any more; Resume says again that the transfer runs.
    m_stripe->downloadEvents().DownloadStopped = [this] { m_waitLabel->setText(kStoppedText); };
    m_stripe->downloadEvents().DownloadResumed = [this] { m_waitLabel->setText(kWaitText); };
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(kStartDelayMs);
    connect(m_startTimer, &QTimer::timeout, this, &DownloadWindow::onStartTimer);
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(kCloseDelayMs);
    connect(m_closeTimer, &QTimer::timeout, this, &DownloadWindow::onCloseTimer);
}

DownloadWindow::~DownloadWindow() = default;

void DownloadWindow::armStart() {
    m_startTimer->start();
}

void DownloadWindow::runModal() {
    // Armed before exec(), which blocks until the dialog closes; the tick is delivered by the
    // event loop that exec() runs.
    armStart();
    // The caller waits for the transfer and the user, whose input reaches the window at once.
    const DeferredInput::UserWait downloading;
    exec();
}

bool DownloadWindow::startTimerActive() const {
    return m_startTimer->isActive();
}

bool DownloadWindow::closeTimerActive() const {
    return m_closeTimer->isActive();
}

// Takes the first non-empty choice: the caller's folder, then SpecialFolders, then Qt's standard
// download location. It is evaluated when the start timer fires, so a folder set before then still
// counts.
QString DownloadWindow::targetFolder() const {
    if (!m_folder.isEmpty()) return m_folder;
    const QString downloads = SpecialFolders().download();
    if (!downloads.isEmpty()) return downloads;
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString DownloadWindow::statusLine() const {
    return m_status->text();
}

QString DownloadWindow::headline() const {
    return m_waitLabel->text();
}

void DownloadWindow::onStartTimer() {
    m_startTimer->stop();
    m_stripe->DownloadFile(m_url, targetFolder());
}

void DownloadWindow::fileSaved(const QString& savedPath) {
    // Stored before the timer starts, as onCloseTimer() builds the file's address from it.
    m_savedPath = savedPath;
    m_closeTimer->start();
}

void DownloadWindow::onCloseTimer() {
    m_closeTimer->stop();
    if (m_openWhenDone == u"1") {
        // Reset before the file is opened and events are processed, so that a second pass through
        // here does not open it again.
        m_openWhenDone = QStringLiteral("0");
        PlatformServices::current().openUrl(QUrl::fromLocalFile(m_savedPath));
        PlatformServices::current().doEvents();
    }
    close();
}

void DownloadWindow::closeEvent(QCloseEvent* event) {
    // Closing within the first 200 ms means that the transfer never starts. CancelDownload() does
    // no harm when nothing runs.
    m_startTimer->stop();
    m_stripe->CancelDownload();
    // The base class rejects the visible dialog, which ends exec() and lets runModal() return.
    QDialog::closeEvent(event);
}

} // namespace korvane
