#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QFrame;
class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QTimer;

namespace korvane {

// One file transfer over HTTP or HTTPS with a progress bar, a status line with the transfer rate
// and a Stop/Resume button. The file is written while it arrives into a hidden temporary file
// beside its final place and takes its final name only when the transfer completed, so a broken
// transfer never leaves a half file under the real name; the network layer holds at most a small
// buffer of it, so memory does not grow with the file. The saved name comes from
// DownloadFileName; a destination folder that does not exist yet is created. Resume starts the
// transfer again from the beginning.
class DownloadStripe : public QWidget {
    Q_OBJECT
  public:
    struct Events {
        std::function<void(qint64 BytesRead, qint64 BytesTotal)> DownloadProgress;
        std::function<void(int StatusCode, const QString& Status)> DownloadError;
        std::function<void(const QString& SavedPath)> DownloadComplete;
        // The user stopped the transfer with Stop, or started it again with Resume.
        std::function<void()> DownloadStopped;
        std::function<void()> DownloadResumed;
    };

    explicit DownloadStripe(QWidget* parent = nullptr);
    ~DownloadStripe() override;

    Events& downloadEvents() { return m_events; }

    // Starts a transfer of the address into the folder; a transfer still running is cancelled
    // first. Only http and https addresses are fetched; any other fails at once with an error.
    void DownloadFile(const QString& url, const QString& localFolder);
    // Stops the transfer; the partial file is dropped. Nothing running is no error.
    void CancelDownload();

    const QString& url() const { return m_url; }
    const QString& LocalFileName() const { return m_localFolder; }
    const QDateTime& StartDate() const { return m_startDate; }
    QString Caption() const;
    void setCaption(const QString& text);
    bool isRunning() const { return !m_reply.isNull(); }

    // Size text: 1536 gives "1.5KB", 1023 gives "1023B", 0 gives "0B".
    static QString FormatBytes2KBMBGBTB(double bytes);
    // Rate text: "" for 0 seconds, else the size per second and "/s".
    static QString FormatDLRate(double bytes, double seconds);

    // A progress report of the transfer: raises DownloadProgress, sizes the bar (shown only when
    // the total is known) and composes the status line.
    void reportProgress(qint64 read, qint64 total);
    // The once-a-second bookkeeping: seconds counted, the status line shown, the rate measured.
    // A stalled transfer keeps its last rate for three seconds and then shows 0B.
    void onSecondTick();
    // The Stop/Resume button: "Stop" stops the transfer, "Resume" starts it again.
    void clickStopResume();
    QString stopResumeCaption() const;
    // Fill colour of the Stop/Resume button's frame: lighter under the pointer, darker pressed.
    QColor stopResumeFill() const;

    bool progressVisible() const;
    QRect progressRect() const;
    QRect progressBaseRect() const;
    const QString& statusText() const { return m_statusText; }
    QString rateText() const;
    int secondsCounted() const { return m_seconds; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onReadyRead();
    void onFinished();
    // Raises DownloadError after the status line has said why, and stops the transfer.
    void fail(int statusCode, const QString& status);
    void showStopped();
    void dropPartialFile();
    void layoutParts();
    void updateHoverLook();

    Events m_events;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    QString m_url;
    QString m_localFolder;
    QDateTime m_startDate;
    QString m_statusText;
    qint64 m_bytesNow = 0;
    qint64 m_bytesLastSecond = 0;
    qint64 m_bytesSecondBefore = 0;
    int16_t m_idleSeconds = 0;
    int m_seconds = 0;
    bool m_buttonHeld = false;
    bool m_pointerInside = false;
    QLabel* m_caption;
    QFrame* m_progressBase;
    QFrame* m_progress;
    QLabel* m_stopResume;
    QFrame* m_stopResumeFrame;
    QLabel* m_rate;
    QTimer* m_secondTimer;
};

} // namespace korvane
