/*
 * Builds the copy dialog and runs one file copy at a time from it. A click on the start button
 * goes through startCopy to copyhdd, which has copyInto do the work, then reports the outcome and
 * closes the window. The copying itself happens on a worker thread while copyInto waits in a
 * nested event loop, so the buttons and the progress bar stay live. The shared state is m_job, set
 * only while that worker runs: starting, cancelling and closing all look at it to decide what they
 * may do.
 */
#include "windows/CopyWindow.h"

#include "controls/buttons/PushButton.h"
#include "core/PlatformServices.h"
#include "toolkit/DeferredInput.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFont>
#include <QInputDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QTreeView>

#include <thread>

namespace korvane {

namespace {
constexpr int kProgressTickMs = 50;
const QString kCompleted = QStringLiteral("Copy Completed");
} // namespace

CopyWindow::CopyWindow(QWidget* parent)
    : QDialog(parent), m_model(new QFileSystemModel(this)), m_folders(new QTreeView(this)),
      m_targetLine(new QLabel(this)), m_status(new QLabel(this)),
      m_progress(new QProgressBar(this)), m_start(new PushButton(this)),
      m_cancel(new PushButton(this)), m_newFolder(new PushButton(this)) {
    setWindowTitle(QStringLiteral("Copy Files"));
    // The children are placed by pixel coordinates without a layout, so the window must keep this
    // size.
    setFixedSize(451, 430);
    setStyleSheet(QStringLiteral("QDialog { background: #c0c0c0; }"));
    auto* header = new QLabel(this);
    header->setGeometry(0, 0, 451, 70);
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("background: white;"));
    auto* title = new QLabel(QStringLiteral("Copy Files"), this);
    title->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    title->setGeometry(88, 20, 300, 30);

    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QStringLiteral("/"));
    m_folders->setModel(m_model);
    // Column 0 holds the folder's name; the model's other columns (size, type, date) are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->setHeaderHidden(true);
    m_folders->setGeometry(24, 88, 372, 210);
    // A click in the tree and a call from code both end in setTargetFolder, so m_target, the line
    // and the tree agree.
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) setTargetFolder(m_model->filePath(index));
            });
    m_newFolder->setGeometry(402, 88, 25, 25);
    m_newFolder->setButtonStyle(3);
    m_newFolder->setBackColor(0xE3E3E3);
    m_newFolder->setCaption(QStringLiteral("+"));
    m_newFolder->setToolTip(QStringLiteral("New Folder"));
    m_newFolder->events().Click = [this] { newFolder(); };

    auto* targetCaption = new QLabel(QStringLiteral("Target Folder:"), this);
    targetCaption->setGeometry(24, 306, 300, 18);
    m_targetLine->setGeometry(24, 326, 403, 18);
    m_progress->setGeometry(24, 350, 403, 16);
    // The bar counts thousandths of the bytes, since byte totals could exceed the int range of a
    // progress bar.
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_status->setGeometry(24, 368, 403, 14);

    m_start->setGeometry(24, 386, 97, 33);
    m_start->setButtonStyle(8);
    m_start->setBackColor(0x80C0FF);
    m_start->setCaption(QStringLiteral("Start Copy"));
    m_start->events().Click = [this] { startCopy(); };
    m_cancel->setGeometry(330, 386, 97, 33);
    m_cancel->setButtonStyle(3);
    m_cancel->setBackColor(0xE3E3E3);
    m_cancel->setCaption(QStringLiteral("Cancel"));
    m_cancel->events().Click = [this] { cancel(); };

    // A dismissed dialog gives nullopt, which newFolder ignores; an empty name that was accepted
    // goes on to makeFolder, which refuses it.
    askFolderName = [this]() -> std::optional<QString> {
        const DeferredInput::UserWait answering;
        bool ok = false;
        const QString name = QInputDialog::getText(
            this, QStringLiteral("Create New folder"), QStringLiteral("New folder Name"),
            QLineEdit::Normal, QStringLiteral("New Folder"), &ok);
        if (!ok) return std::nullopt;
        return name;
    };
    setTargetFolder(QDir::homePath());
}

CopyWindow::~CopyWindow() {
    if (m_job) m_job->cancel();
}

void CopyWindow::setTargetFolder(const QString& folder) {
    m_target = folder;
    m_targetLine->setText(folder);
    // A folder the model can't find still becomes the target; only the tree's selection stays as
    // it was. Setting the current index calls this method again through currentChanged, and the
    // comparison ends that second call, as the index is by then the current one.
    const QModelIndex index = m_model->index(folder);
    if (index.isValid() && m_folders->currentIndex() != index) {
        m_folders->setCurrentIndex(index);
        m_folders->scrollTo(index);
    }
}

QString CopyWindow::targetLine() const {
    return m_targetLine->text();
}

FileCopyJob::Outcome CopyWindow::copyInto(const QString& source, const QString& target) {
    if (m_job) return FileCopyJob::Outcome::Failed; // one copy at a time
    const bool contents = QDir(source).isRoot();
    FileCopyJob job(source, target, contents);
    if (!job.plan()) {
        m_status->setText(job.error());
        return FileCopyJob::Outcome::Failed;
    }
    const QStringList existing = job.existingDestinations();
    if (!existing.isEmpty()) {
        const QString question =
            QStringLiteral("%1 file(s) already exist in the target folder, such as \"%2\".\n"
                           "Replace them?")
                .arg(existing.size())
                .arg(existing.front());
        // Yes replaces the existing files, No goes on with replacing turned off, and Cancel
        // returns before any state of the window has changed.
        const int answer = PlatformServices::current().messageBox(
            question, MsgBox::YesNoCancel | MsgBox::Question, QStringLiteral("Replace Files"));
        if (answer == MsgBox::Cancel) return FileCopyJob::Outcome::Cancelled;
        job.setReplaceExisting(answer == MsgBox::Yes);
    }

    // Points at a local of this call, so it must be null again before the call returns.
    m_job = &job;
    m_start->setButtonEnabled(false);
    m_progress->setValue(0);
    m_status->setText(QStringLiteral("Copying %1 file(s)...").arg(job.fileCount()));
    // The target line names the folder the files go to, also when the caller chose it.
    m_targetLine->setText(target);
    const bool wasVisible = isVisible();
    if (!wasVisible) show();

    QEventLoop loop;
    QTimer ticker;
    const auto showProgress = [this, &job] {
        // With 1,500,000 of 6,000,000 bytes copied this gives 250, a quarter of the bar. A total
        // of zero is kept out of the division.
        const qint64 total = job.totalBytes();
        m_progress->setValue(total > 0 ? int(job.copiedBytes() * 1000 / total) : 0);
    };
    connect(&ticker, &QTimer::timeout, this, showProgress);
    ticker.start(kProgressTickMs);
    FileCopyJob::Outcome outcome = FileCopyJob::Outcome::Failed;
    std::thread worker([&] {
        outcome = job.run();
        // The quit is queued to the loop's own thread. If the worker ends before exec starts, the
        // event waits and still ends the loop, where a direct call would be lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    {
        // The user's input reaches every window while the copy runs, also when a page's build
        // started it: Cancel stops it at once.
        const DeferredInput::UserWait copying;
        loop.exec();
    }
    // Only after the join may this thread read outcome, which the worker writes, and let job go
    // out of scope.
    worker.join();
    ticker.stop();
    // Shows what was copied since the last tick, so a cancelled copy leaves the bar where it
    // stopped.
    showProgress();
    m_job = nullptr;
    m_start->setButtonEnabled(true);
    // Files that are all empty have a total of zero bytes, for which showProgress leaves the bar
    // at 0.
    if (outcome == FileCopyJob::Outcome::Completed) m_progress->setValue(1000);
    m_status->setText(outcome == FileCopyJob::Outcome::Failed ? job.error() : QString());
    if (!wasVisible) hide();
    if (outcome == FileCopyJob::Outcome::Failed) m_lastError = job.error();
    return outcome;
}

void CopyWindow::report(FileCopyJob::Outcome outcome, const QString& error) {
    PlatformServices& services = PlatformServices::current();
    switch (outcome) {
    case FileCopyJob::Outcome::Completed:
        services.messageBox(kCompleted, MsgBox::OkOnly | MsgBox::Information, kCompleted);
        break;
    case FileCopyJob::Outcome::Cancelled:
        services.messageBox(QStringLiteral("The copy was cancelled."),
                            MsgBox::OkOnly | MsgBox::Exclamation, QStringLiteral("Copy Cancelled"));
        break;
    case FileCopyJob::Outcome::Failed:
        services.messageBox(QStringLiteral("The copy failed. ") + error,
                            MsgBox::OkOnly | MsgBox::Critical, QStringLiteral("Copy Failed"));
        break;
    }
}

FileCopyJob::Outcome CopyWindow::copyhdd(const QString& source, const QString& target) {
    const FileCopyJob::Outcome outcome = copyInto(source, target);
    // By now copyInto has cleared m_job, so closeEvent lets the close below through.
    report(outcome, m_lastError);
    close();
    return outcome;
}

void CopyWindow::startCopy() {
    // Going on during a copy would get a refusal from copyInto, and the close that follows in
    // copyhdd would cancel the running copy.
    if (m_source.isEmpty() || m_job) return;
    copyhdd(m_source, m_target);
}

void CopyWindow::newFolder() {
    // The function can be replaced from outside, and calling an empty one would throw.
    if (!askFolderName) return;
    if (const auto name = askFolderName()) makeFolder(*name);
}

bool CopyWindow::makeFolder(const QString& name) {
    const QString trimmed = name.trimmed();
    // Only a plain name: the new folder always lies inside the chosen one.
    if (trimmed.isEmpty() || trimmed == u"." || trimmed == u".." || trimmed.contains(u'/') ||
        trimmed.contains(u'\\'))
        return false;
    const QString folder = QDir(m_target).filePath(trimmed);
    // mkpath also succeeds for a folder that already exists, so typing its name simply chooses it.
    if (!QDir().mkpath(folder)) return false;
    setTargetFolder(folder);
    return true;
}

void CopyWindow::cancel() {
    // During a copy this only asks the job to stop; the window stays until the worker has ended
    // and copyInto returns.
    if (m_job)
        m_job->cancel();
    else
        close();
}

void CopyWindow::closeEvent(QCloseEvent* event) {
    // The window stays while its copy runs; the copy is stopped instead.
    if (m_job) {
        m_job->cancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace korvane
