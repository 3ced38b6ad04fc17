#include "controls/media/PdfPrintJob.h"

#include "controls/media/PdfPagePrinter.h"
#include "controls/media/PrintProgressWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace korvane {

namespace {

// The jobs still printing, on the window's thread only.
std::vector<PdfPrintJob*>& runningJobs() {
    static std::vector<PdfPrintJob*> jobs;
    return jobs;
}

} // namespace

PdfPrintJob* PdfPrintJob::start(const QString& path, std::unique_ptr<QPrinter> printer,
                                int currentPage, QWidget* owner) {
    return new PdfPrintJob(path, std::move(printer), currentPage, owner);
}

PdfPrintJob::PdfPrintJob(const QString& path, std::unique_ptr<QPrinter> printer, int currentPage,
                         QWidget* owner)
    : m_path(path), m_printer(std::move(printer)), m_currentPage(currentPage),
      m_window(new PrintProgressWindow(QFileInfo(path).fileName(), owner)) {
    runningJobs().push_back(this);
    m_window->cancelRequested = [this] { cancel(); };
    m_window->show();
    // A plain thread, joined before the job goes: what it read and wrote is then the window's.
    m_thread = std::thread([this] { run(); });
}

PdfPrintJob::~PdfPrintJob() {
    stopThread();
    auto& jobs = runningJobs();
    jobs.erase(std::remove(jobs.begin(), jobs.end(), this), jobs.end());
    delete m_window.data();
}

PrintProgressWindow* PdfPrintJob::progressWindow() const {
    return m_window.data();
}

void PdfPrintJob::cancel() {
    m_cancelled = true;
}

void PdfPrintJob::cancelAll() {
    // A copy: deleting a job takes it off the list.
    const std::vector<PdfPrintJob*> jobs = runningJobs();
    for (PdfPrintJob* job : jobs)
        job->cancel();
    for (PdfPrintJob* job : jobs)
        delete job;
}

void PdfPrintJob::stopThread() {
    if (!m_thread.joinable()) return;
    m_cancelled = true;
    m_thread.join();
}

void PdfPrintJob::run() {
    // The document of this thread: a document renders on one thread at a time, and the viewer's
    // own keeps drawing the page on the window's thread meanwhile.
    bool succeeded = false;
    {
        QPdfDocument document;
        if (document.load(m_path) == QPdfDocument::Error::None) {
            PdfPagePrinter::Observer observer;
            observer.pagePrinted = [this](int printed, int total) {
                QMetaObject::invokeMethod(
                    this, [this, printed, total] { pagePrinted(printed, total); },
                    Qt::QueuedConnection);
            };
            observer.stopRequested = [this] { return m_cancelled.load(); };
            succeeded = PdfPagePrinter::print(document, *m_printer, m_currentPage, observer);
        }
    }
    // A stopped print to a file leaves no part of a document behind.
    if (!succeeded && m_cancelled && m_printer->outputFormat() == QPrinter::PdfFormat &&
        !m_printer->outputFileName().isEmpty())
        QFile::remove(m_printer->outputFileName());
    QMetaObject::invokeMethod(
        this, [this, succeeded] { finish(succeeded); }, Qt::QueuedConnection);
}

void PdfPrintJob::pagePrinted(int printed, int total) {
    m_printed = printed;
    m_total = total;
    if (m_window) m_window->showProgress(printed, total);
    emit progressed(printed, total);
}

void PdfPrintJob::finish(bool succeeded) {
    stopThread();
    m_finished = true;
    m_succeeded = succeeded;
    emit ended(succeeded);
    deleteLater();
}

} // namespace korvane
