#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

namespace korvane {

class DownloadStripe;
class PushButton;

// The modal window of one download: the address, the destination folder and whether to open the
// file once it has arrived are set by the caller, which then runs the window. The first tick of
// the start timer starts the transfer; when the file has been saved the window waits a moment,
// opens the file when asked and closes. A failed transfer leaves the window open with its last
// status until the user cancels. "Cancel" closes the window and stops the transfer.
class DownloadWindow : public QDialog {
    Q_OBJECT
  public:
    explicit DownloadWindow(QWidget* parent = nullptr);
    ~DownloadWindow() override;

    void setAddress(const QString& url) { m_url = url; }
    const QString& address() const { return m_url; }
    // The destination folder without a trailing separator. An empty folder (an unknown folder
    // name) means the user's download folder, never the root of the file system.
    void setFolder(const QString& folder) { m_folder = folder; }
    const QString& folder() const { return m_folder; }
    // "1" opens the file when it has arrived; anything else only saves it.
    void setOpenWhenDone(const QString& flag) { m_openWhenDone = flag; }
    const QString& openWhenDone() const { return m_openWhenDone; }

    // Starts the transfer soon after the window shows, runs the window modally and returns when it
    // has closed.
    void runModal();
    // Arms the start timer without showing anything; runModal does this itself.
    void armStart();

    // The start timer's tick: starts the transfer once.
    void onStartTimer();
    // The saved file's path arrived: the window closes after a short wait.
    void fileSaved(const QString& savedPath);
    // The closing timer's tick: opens the file when asked, then closes.
    void onCloseTimer();

    // The folder the file is saved in: the chosen one, or the user's download folder.
    QString targetFolder() const;
    const QString& savedPath() const { return m_savedPath; }
    QString statusLine() const;
    // "Please wait download in progress ....." while the transfer runs, "Download stopped" after
    // Stop, or that it failed.
    QString headline() const;
    DownloadStripe& stripe() { return *m_stripe; }
    PushButton& cancelButton() { return *m_cancel; }
    bool startTimerActive() const;
    bool closeTimerActive() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QString m_url;
    QString m_folder;
    QString m_openWhenDone = QStringLiteral("0");
    QString m_savedPath;
    QLabel* m_waitLabel;
    QLabel* m_status;
    DownloadStripe* m_stripe;
    PushButton* m_cancel;
    QTimer* m_startTimer;
    QTimer* m_closeTimer;
};

} // namespace korvane
