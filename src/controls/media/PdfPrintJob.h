#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class QPrinter;

namespace korvane {

class PrintProgressWindow;

// One PDF document printed on a thread of its own, so that the window keeps answering while the
// pages are rendered and written: the thread opens the file in a document of its own and prints
// it page by page, band by band, as a print on the window's thread would. A small window over the
// owner's window shows the pages printed and offers Cancel, which stops the print before its next
// band; a stopped print to a file leaves no file behind. The job deletes itself once the print
// has ended.
class PdfPrintJob : public QObject {
    Q_OBJECT
  public:
    // Starts printing the file; the job owns the printer from now on.
    static PdfPrintJob* start(const QString& path, std::unique_ptr<QPrinter> printer,
                              int currentPage, QWidget* owner);
    // Stops the print if it still runs and waits for its thread.
    ~PdfPrintJob() override;

    // Stops the print before its next band.
    void cancel();
    // Stops every print still running and waits for each: the program is about to end.
    static void cancelAll();

    bool finished() const { return m_finished; }
    // Whether every page was printed (false for a print that failed or was stopped).
    bool succeeded() const { return m_succeeded; }
    int printedPages() const { return m_printed; }
    int totalPages() const { return m_total; }
    PrintProgressWindow* progressWindow() const;

  signals:
    void progressed(int printed, int total);
    void ended(bool succeeded);

  private:
    PdfPrintJob(const QString& path, std::unique_ptr<QPrinter> printer, int currentPage,
                QWidget* owner);
    void run();
    void pagePrinted(int printed, int total);
    void finish(bool succeeded);
    void stopThread();

    QString m_path;
    std::unique_ptr<QPrinter> m_printer;
    int m_currentPage;
    std::thread m_thread;
    QPointer<PrintProgressWindow> m_window;
    std::atomic<bool> m_cancelled{false};
    int m_printed = 0;
    int m_total = 0;
    bool m_finished = false;
    bool m_succeeded = false;
};

} // namespace korvane
