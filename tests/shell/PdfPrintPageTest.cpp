#include "controls/media/PdfPrintJob.h"
#include "controls/media/PdfView.h"
#include "controls/media/PrintProgressWindow.h"
#include "shell/MainWindow.h"

#include "ShellInput.h"
#include "ShellProject.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/ui/FilePrinterServices.h"
#include "support/ui/PdfFixture.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPdfDocument>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int kPages = 60;

// A click that reaches the label through the event loop, as the window system's would: it takes
// effect only when the loop runs.
void postClick(QWidget& widget) {
    const QPointF at(5, 5);
    const QPointF global = widget.mapToGlobal(at);
    QCoreApplication::postEvent(&widget,
                                new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&widget,
                                new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

class PdfPrintPageTest : public ::testing::Test {
  protected:
    PdfPrintPageTest() : installed(services) {
        QList<QColor> colours;
        for (int page = 0; page < kPages; ++page)
            colours << QColor::fromHsv(page * 6, 255, 255);
        QDir().mkpath(project.folder() + "/Data");
        writePdf(project.folder() + "/Data/long.pdf", colours);
        project.page("1", {formRecord("Document"),
                           record({"PDF", "0", "Data\\long.pdf", "300", "1500", "3000", "2400", "1",
                                   "", "", "", "1"}),
                           labelRecord(1, "loadpdf***Sepa***any***Sepa***Print"),
                           labelRecord(2, "ver***Sepa***clicks***Sepa***=++")});
        project.dataFile("Variable.ver", "clicks#ver#0\r\n");
        addSounds(project);
        project.build();
        // Fine enough that printing 60 pages takes a while, as on a real printer.
        services.dotsPerInch = 150;
    }

    QString clicks() const { return window.resolveWholeReference("{var}clicks"); }
    // The print the viewer started last, once it runs.
    PdfPrintJob* startPrint(const QString& output) {
        services.outputFile = dir.file(output);
        click(*window.labels(1));
        return window.pdfViewer() != nullptr ? window.pdfViewer()->printJob() : nullptr;
    }
    static bool ended(const QPointer<PdfPrintJob>& job) {
        return waitUntil([&] { return job.isNull(); }, 120000);
    }

    FilePrinterServices services;
    ScopedServices installed;
    TempFolder dir;
    PageProject project;
    MainWindow window;
};

} // namespace

// The page's print runs while the window answers: a click made during the print takes effect
// while pages are still being printed, the progress shows in a window of its own, and the file
// holds every page at the end.
TEST_F(PdfPrintPageTest, AClickDuringThePrintTakesEffectWhileItRuns) {
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    QPointer<PdfPrintJob> job = startPrint("printed.pdf");
    ASSERT_NE(job, nullptr) << "the print has not started, or has already ended";
    EXPECT_EQ(services.offered, std::vector<int>{kPages});

    for (int n = 1; n <= 3; ++n) {
        postClick(*window.labels(2));
        ASSERT_TRUE(waitUntil([&] { return clicks() == QString::number(n); }));
        ASSERT_FALSE(job.isNull()) << "click " << n << " took effect only after the print";
        EXPECT_LT(job->printedPages(), kPages);
    }
    PrintProgressWindow* progress = job->progressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    ASSERT_TRUE(waitUntil([&] { return job && job->printedPages() > 0; }));
    EXPECT_TRUE(progress->text().endsWith(QStringLiteral(" of 60")))
        << progress->text().toStdString();

    ASSERT_TRUE(ended(job));
    QPdfDocument printed;
    ASSERT_EQ(printed.load(services.outputFile), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), kPages);
    for (const int page : {0, kPages / 2, kPages - 1}) {
        const QImage image = printed.render(page, QSize(30, 40));
        const QColor expected = QColor::fromHsv(page * 6, 255, 255);
        const QColor seen = image.pixelColor(15, 20);
        EXPECT_LE(std::abs(seen.red() - expected.red()) +
                      std::abs(seen.green() - expected.green()) +
                      std::abs(seen.blue() - expected.blue()),
                  9)
            << "page " << page;
    }
    EXPECT_TRUE(window.findChildren<PrintProgressWindow*>().isEmpty()) << "the window goes with it";
}

// Cancel in the progress window stops the print before it ends and leaves no file behind; the
// page keeps working and prints again.
TEST_F(PdfPrintPageTest, CancelStopsThePrint) {
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    // Fine enough that the whole print would take far longer than the wait for its first page,
    // however the machine shares its time: Cancel always comes while pages remain.
    services.dotsPerInch = 600;
    QPointer<PdfPrintJob> job = startPrint("cancelled.pdf");
    ASSERT_NE(job, nullptr);
    ASSERT_TRUE(waitUntil([&] { return job && job->printedPages() > 0; }));
    bool succeeded = true;
    QObject::connect(job, &PdfPrintJob::ended, [&](bool ok) { succeeded = ok; });
    job->progressWindow()->cancelButton().click();
    ASSERT_TRUE(ended(job));
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(QFile::exists(services.outputFile)) << "a stopped print leaves no file";

    services.dotsPerInch = 150;
    services.from = 2;
    services.to = 3;
    job = startPrint("again.pdf");
    ASSERT_TRUE(ended(job));
    QPdfDocument printed;
    ASSERT_EQ(printed.load(services.outputFile), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), 2);
}
