/*
 * Runs a single download on the event loop and shows its state in a small widget. DownloadFile()
 * opens the target file and the network reply; after that the reply's signals drive the work:
 * onReadyRead() writes each piece and hands the count to reportProgress(), and onFinished()
 * commits the file or goes to fail(). The status text is composed with each report but reaches the
 * caption on the one-second tick, which also measures the rate from m_bytesNow. CancelDownload()
 * returns m_reply and m_file to null, the idle state. Event handlers may delete the widget, so
 * code that continues after one checks a QPointer first.
 */
#include "windows/DownloadStripe.h"

#include "core/Conversions.h"
#include "services/DownloadFileName.h"
#include "toolkit/OleColor.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace korvane {

namespace {

const QString kStop = QStringLiteral("Stop");
const QString kResume = QStringLiteral("Resume");
// Caption colours of the Stop/Resume button: orange while stopped, green while running.
constexpr int32_t kStoppedColour = 0x88EE;
constexpr int32_t kRunningColour = 0xAA00;
// Frame of the Stop/Resume button: pressed, under the pointer, and at rest.
constexpr int32_t kPressedFill = 0xA0A0A0;
constexpr int32_t kHoverFill = 0xE0E0E0;
constexpr int32_t kRestFill = 0xC0C0C0;
// A status code for failures that carry no HTTP status (refused address, unwritable folder).
constexpr int kLocalFailure = -1;
// The most the network layer holds for the transfer before the file has taken it: a fast server
// waits for the disc instead of filling the memory with the whole file.
constexpr qint64 kReadBufferBytes = 1 << 20;

void setTextColour(QLabel& label, int32_t oleColour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, OleColor::toQColor(oleColour));
    label.setPalette(palette);
}

void setFill(QFrame& frame, int32_t oleColour) {
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Window, OleColor::toQColor(oleColour));
    frame.setPalette(palette);
}

QFrame* makeFrame(QWidget* parent, const QRect& rect) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    // Without this a child frame does not paint its background, and the colour given to setFill()
    // would not show.
    frame->setAutoFillBackground(true);
    frame->setGeometry(rect);
    return frame;
}

} // namespace

DownloadStripe::DownloadStripe(QWidget* parent)
    : QWidget(parent), m_network(new QNetworkAccessManager(this)), m_caption(new QLabel(this)),
      m_progressBase(makeFrame(this, QRect(8, 24, 200, 16))),
      m_progress(makeFrame(this, QRect(9, 25, 0, 14))), m_stopResume(nullptr),
      m_stopResumeFrame(makeFrame(this, QRect(220, 22, 64, 20))),
      m_rate(new QLabel(QStringLiteral("0B"), this)), m_secondTimer(new QTimer(this)) {
    m_stopResume = new QLabel(kStop, this);
    m_stopResume->setAlignment(Qt::AlignCenter);
    // A QLabel has no click signal, so eventFilter() turns its mouse events into hover, press and
    // click.
    m_stopResume->installEventFilter(this);
    m_stopResume->setMouseTracking(true);
    setTextColour(*m_stopResume, kRunningColour);
    setFill(*m_stopResumeFrame, kRestFill);
    m_progress->setFrameShape(QFrame::NoFrame);
    setFill(*m_progress, 0xC08000);
    m_progress->hide();
    // The rate label stays hidden and serves as storage: onSecondTick() writes its text and
    // reportProgress() reads it into the status line.
    m_rate->hide();
    m_secondTimer->setInterval(1000);
    connect(m_secondTimer, &QTimer::timeout, this, &DownloadStripe::onSecondTick);
    resize(300, 48);
    // A hidden widget gets its resize event only when it is shown, so the parts are laid out here
    // to have valid geometry before that.
    layoutParts();
}

DownloadStripe::~DownloadStripe() {
    if (m_reply) {
        // abort() emits finished() at once; disconnecting first keeps onFinished() from running on
        // an object that is being destroyed. The reply itself is a child of m_network and is
        // deleted with it.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    dropPartialFile();
}

QString DownloadStripe::Caption() const {
    return m_caption->text();
}

void DownloadStripe::setCaption(const QString& text) {
    m_caption->setText(text);
}

QString DownloadStripe::stopResumeCaption() const {
    return m_stopResume->text();
}

QColor DownloadStripe::stopResumeFill() const {
    return m_stopResumeFrame->palette().color(QPalette::Window);
}

bool DownloadStripe::progressVisible() const {
    return !m_progress->isHidden();
}

QRect DownloadStripe::progressRect() const {
    return m_progress->geometry();
}

QRect DownloadStripe::progressBaseRect() const {
    return m_progressBase->geometry();
}

QString DownloadStripe::rateText() const {
    return m_rate->text();
}

// Divides by 1024 until the value fits its unit, rounding each step to four decimals, then cuts to
// one decimal instead of rounding. 1048575 becomes 1023.999 after one division and reads
// "1023.9KB", so the text never rounds up to 1024 of a unit.
QString DownloadStripe::FormatBytes2KBMBGBTB(double bytes) {
    static const char* const kUnits[] = {"", "K", "M", "G", "T"};
    constexpr int kLastUnit = 4;
    double value = bytes;
    int divisions = 0;
    // Terabytes are the largest unit: beyond them the number grows instead of the unit.
    while (value >= 1024 && divisions < kLastUnit) {
        value = std::round(value / 1024 * 10000) / 10000;
        ++divisions;
    }
    value = std::trunc(value * 10) / 10;
    return conv::formatNumber(value) + QLatin1String(kUnits[divisions]) + u'B';
}

QString DownloadStripe::FormatDLRate(double bytes, double seconds) {
    if (seconds == 0) return QString();
    return FormatBytes2KBMBGBTB(bytes / seconds) + QStringLiteral("/s");
}

void DownloadStripe::DownloadFile(const QString& url, const QString& localFolder) {
    // Comes first because m_reply and m_file are about to be replaced; a reply left connected
    // would feed its data into the new file.
    CancelDownload();
    m_secondTimer->start();
    m_url = url;
    m_localFolder = localFolder;
    m_startDate = QDateTime::currentDateTime();
    m_bytesNow = 0;
    // A new start says nothing of the last one's outcome.
    m_statusText.clear();
    m_caption->clear();

    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http" && scheme != u"https") ||
        address.host().isEmpty()) {
        // No reply or file exists yet on this path. CancelDownload(), which fail() calls at its
        // end, accepts both as null.
        fail(kLocalFailure, QStringLiteral("Only http and https addresses can be downloaded"));
        return;
    }
    const QString folder = QDir::cleanPath(localFolder);
    if (!QDir().mkpath(folder)) {
        fail(kLocalFailure, QStringLiteral("The folder cannot be created: ") + folder);
        return;
    }
    m_file = std::make_unique<QSaveFile>(QDir(folder).filePath(DownloadFileName::fromAddress(url)));
    if (!m_file->open(QIODevice::WriteOnly)) {
        // The text is copied before reset() destroys the file object that holds it.
        const QString why = m_file->errorString();
        m_file.reset();
        fail(kLocalFailure, why);
        return;
    }
    QNetworkRequest request(address);
    // Resume fetches the whole file again, and this makes every request go to the server instead
    // of being answered from a cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &DownloadStripe::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadStripe::onFinished);
}

// Also the common end of a failed transfer, through fail(). It leaves the button, the status text
// and the stored address alone, so Resume still knows what to fetch.
void DownloadStripe::CancelDownload() {
    m_progress->hide();
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        // m_reply is cleared and the signals are cut before abort(), which emits finished()
        // synchronously and would otherwise enter onFinished() in the middle of the cancel.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        // Deletion is deferred because this can run inside a slot called by the reply itself, for
        // example when a write fails in onReadyRead().
        reply->deleteLater();
    }
    dropPartialFile();
}

void DownloadStripe::dropPartialFile() {
    if (!m_file) return;
    // A QSaveFile that is not committed discards its temporary file, so a file already present
    // under the final name stays as it was.
    m_file->cancelWriting();
    m_file.reset();
}

void DownloadStripe::onReadyRead() {
    if (!m_reply || !m_file) return;
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty()) return;
    // A short write counts as a failure, such as a full disc, since going on would leave a gap in
    // the file.
    if (m_file->write(data) != data.size()) {
        fail(kLocalFailure, m_file->errorString());
        return;
    }
    // Progress is reported for every piece that arrives. Without an announced length the total
    // stays unknown to the end.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // m_bytesNow still holds the count before this piece; reportProgress() stores the new sum at
    // its end.
    reportProgress(m_bytesNow + data.size(), length.isValid() ? length.toLongLong() : 0);
}

void DownloadStripe::reportProgress(qint64 read, qint64 total) {
    // Zero stands for an unknown total, and a negative one is treated the same; the bar is then
    // hidden and the status line shows "0B" as the total.
    const qint64 knownTotal = std::max<qint64>(total, 0);
    QPointer<DownloadStripe> alive(this);
    if (m_events.DownloadProgress) m_events.DownloadProgress(read, knownTotal);
    if (!alive) return;
    m_progress->setVisible(knownTotal != 0);
    if (knownTotal != 0) {
        const QRect base = m_progressBase->geometry();
        const qint64 inner = std::max(base.width() - 2, 0);
        // A server may send more than it announced; the bar never grows past its frame.
        const qint64 done = std::clamp<qint64>(read, 0, knownTotal);
        // The bar lies one pixel inside its frame on each side. With a frame 219 wide, inner is
        // 217, and 512 of 1024 bytes give 108.5, cut to 108.
        const int width = int(double(inner) * double(done) / double(knownTotal));
        m_progress->setGeometry(base.left() + 1, base.top() + 1, width, base.height() - 2);
    }
    m_statusText = QStringLiteral("Downloaded..") + FormatBytes2KBMBGBTB(double(read)) + u'/' +
                   FormatBytes2KBMBGBTB(double(knownTotal)) + QStringLiteral(", Transfer rate ") +
                   m_rate->text() + QStringLiteral("/s");
    m_bytesNow = read;
}

void DownloadStripe::onSecondTick() {
    ++m_seconds;
    // Replaces the caption each second, so a text that should last, such as a failure, must be in
    // m_statusText too.
    m_caption->setText(m_statusText);
    m_bytesSecondBefore = m_bytesLastSecond;
    m_bytesLastSecond = m_bytesNow;
    // Can be negative after a restart, because DownloadFile() sets m_bytesNow to 0 but keeps
    // m_bytesLastSecond; such a tick counts as idle, and the clamp below keeps a negative rate
    // from being shown.
    const qint64 difference = m_bytesLastSecond - m_bytesSecondBefore;
    if (difference >= 1) {
        m_rate->setText(FormatBytes2KBMBGBTB(double(difference)));
    } else if (m_idleSeconds > 2) {
        m_rate->setText(FormatBytes2KBMBGBTB(double(std::max<qint64>(difference, 0))));
        m_idleSeconds = 0;
    } else {
        ++m_idleSeconds;
    }
}

void DownloadStripe::onFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply) return;
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        // The server's answer when it refused; otherwise what broke the connection.
        if (httpStatus >= 400) {
            const QString reason =
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            // The reason phrase may be empty; trimmed() then turns "HTTP 404 " into "HTTP 404".
            fail(httpStatus, QStringLiteral("HTTP %1 %2").arg(httpStatus).arg(reason).trimmed());
        } else {
            // A connection that broke before any answer has no HTTP status, so Qt's own error
            // number is reported in its place.
            fail(httpStatus != 0 ? httpStatus : int(reply->error()), reply->errorString());
        }
        return;
    }
    QPointer<DownloadStripe> alive(this);
    // Takes what is still in the reply's buffer; committing without this could cut off the end of
    // the file.
    onReadyRead();
    // alive is tested first, since the other two conditions read members. A different m_reply
    // means that a handler has already started another transfer.
    if (!alive || !m_file || m_reply != reply) return; // a handler ended it, or a write failed
    if (m_bytesNow == 0) {
        fail(httpStatus, QStringLiteral("The server sent no data"));
        return;
    }
    // Cleared before the events below, so that isRunning() is false in their handlers and
    // CancelDownload() finds nothing to abort.
    m_reply = nullptr;
    reply->deleteLater();
    const QString saved = m_file->fileName();
    const bool committed = m_file->commit();
    // Path and error text are both read before reset(), as they come from the file object.
    const QString why = m_file->errorString();
    m_file.reset();
    if (!committed) {
        fail(kLocalFailure, why);
        return;
    }
    if (m_events.DownloadComplete) m_events.DownloadComplete(saved);
}

void DownloadStripe::fail(int statusCode, const QString& status) {
    // The status line says that the transfer failed and why, and the button offers it again:
    // a failure never reads as progress.
    m_statusText = QStringLiteral("Download failed: ") + status;
    // Set before the event is raised, because DownloadWindow's error handler reads the reason from
    // Caption().
    m_caption->setText(m_statusText);
    showStopped();
    QPointer<DownloadStripe> alive(this);
    if (m_events.DownloadError) m_events.DownloadError(statusCode, status);
    if (alive) CancelDownload();
}

void DownloadStripe::clickStopResume() {
    QPointer<DownloadStripe> alive(this);
    // The button's text is the state: there is no separate flag, so any code that changes the text
    // also changes what the next click does.
    if (m_stopResume->text() == kStop) {
        showStopped();
        CancelDownload();
        if (m_events.DownloadStopped) m_events.DownloadStopped();
    } else {
        m_stopResume->setText(kStop);
        setTextColour(*m_stopResume, kRunningColour);
        if (m_events.DownloadResumed) m_events.DownloadResumed();
        // The arguments are references to the members that DownloadFile() assigns. This works
        // because nothing clears them before that assignment; CancelDownload() must not start to
        // do so.
        if (alive) DownloadFile(m_url, m_localFolder);
    }
}

void DownloadStripe::showStopped() {
    m_stopResume->setText(kResume);
    setTextColour(*m_stopResume, kStoppedColour);
}

bool DownloadStripe::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_stopResume) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        m_pointerInside = true;
        break;
    case QEvent::Leave:
        m_pointerInside = false;
        break;
    case QEvent::MouseButtonPress:
        m_buttonHeld = true;
        break;
    case QEvent::MouseMove:
        // While a mouse button is held, moves go on arriving from outside the label, so the
        // position is tested instead of assuming that the pointer is inside.
        m_pointerInside = m_stopResume->rect().contains(static_cast<QMouseEvent*>(event)->pos());
        break;
    case QEvent::MouseButtonRelease: {
        m_buttonHeld = false;
        const bool inside =
            m_stopResume->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        updateHoverLook();
        // The click comes after the look is updated and nothing uses a member afterwards, since a
        // handler may delete the widget. A release outside the label is no click.
        if (inside) clickStopResume();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
    updateHoverLook();
    return QWidget::eventFilter(watched, event);
}

void DownloadStripe::updateHoverLook() {
    const QRect frame = m_stopResumeFrame->geometry();
    if (m_pointerInside && m_buttonHeld) {
        // Positions come from the frame, not from the label's current place, so repeated calls do
        // not add up. Pressed is one pixel right and down from rest.
        m_stopResume->setGeometry(frame.translated(1, 2));
        setFill(*m_stopResumeFrame, kPressedFill);
    } else {
        m_stopResume->setGeometry(frame.translated(0, 1));
        setFill(*m_stopResumeFrame, m_pointerInside ? kHoverFill : kRestFill);
    }
}

void DownloadStripe::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void DownloadStripe::layoutParts() {
    QRect frame = m_stopResumeFrame->geometry();
    // Leaves a tenth of the frame's width as right margin: at width 300 and frame width 64, 300 -
    // 70.4 gives 230. The bar's frame then becomes 230 - 11.2, rounded to 219 wide. Its minimum of
    // 2 keeps the inner width in reportProgress() from going below zero.
    frame.moveLeft(int(std::lround(width() - 1.1 * frame.width())));
    m_stopResumeFrame->setGeometry(frame);
    m_stopResume->setGeometry(frame.translated(0, 1));
    QRect base = m_progressBase->geometry();
    base.setWidth(std::max(int(std::lround(frame.left() - 1.4 * base.left())), 2));
    m_progressBase->setGeometry(base);
    m_caption->setGeometry(base.left(), 4, base.width(), 18);
    m_stopResume->raise();
    m_progress->raise();
}

} // namespace korvane
