/*
 * Loads small PDFs written to a temporary folder into a PdfView and checks page turning, failed
 * loads, the toolbar and scroll bar switches, and printing. Pages are told apart by colour alone:
 * the shared document is one red, one green and one blue page. The printing tests put a
 * FilePrinterServices in place before they print, so the result lands in a file that is loaded
 * back and rendered. Loading and page turns are checked at once, while rendering and print jobs
 * finish later and have to be waited for.
 */
#include "controls/media/PdfView.h"
#include "controls/media/PdfPrintJob.h"
#include "controls/media/PrintProgressWindow.h"
#include "support/MediaFixtures.h"
#include "support/ui/FilePrinterServices.h"
#include "support/ui/PdfFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::FilePrinterServices;

// Counts exact matches on every fourth pixel each way, so the result is a number of samples and
// not a fraction: a 300 by 300 image has 75 * 75 = 5625 of them.
int colourShare(const QImage& image, QColor colour) {
    int hits = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            hits += image.pixelColor(x, y) == colour;
    }
    return hits;
}

// The colour at a share of a rendered page's width and height.
QColor colourAt(const QImage& page, double x, double y) {
    // Scaling by width - 1 and height - 1 keeps a share of 1.0 on the last pixel instead of one
    // past it; 0.5 of a 60 pixel width gives int(29.5) = 29.
    return page.pixelColor(int(x * (page.width() - 1)), int(y * (page.height() - 1)));
}

// Colours through a PDF's colour handling come back within a step or two.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

class PdfViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pdf = test::writePdf(dir.filePath("doc.pdf"), {Qt::red, Qt::green, Qt::blue});
        view.resize(300, 300);
        view.show();
    }
    // Pages are rendered in the background: waits until the colour fills the view.
    bool shows(QColor colour) {
        return test::waitUntil(
            [&] { return colourShare(view.view().viewport()->grab().toImage(), colour) > 100; },
            5000);
    }
    // The print runs on a thread of its own: waits until the job has ended and gone.
    bool printEnded() {
        // Call this after printWithDialog, since the job is picked up here. The QPointer turns
        // null when the job is deleted. With no job it is null from the start and the wait
        // succeeds at once, so a true result alone does not prove that anything was printed; the
        // callers load the output file for that.
        const QPointer<PdfPrintJob> job = view.printJob();
        return test::waitUntil([&] { return job.isNull(); }, 60000);
    }
    // Members are destroyed in reverse order, so the view goes before the folder that holds its
    // document.
    QTemporaryDir dir;
    QString pdf;
    PdfView view;
};

TEST_F(PdfViewTest, ShowsPageOneAndTurnsPages) {
    ASSERT_TRUE(view.LoadFile(pdf));
    EXPECT_EQ(view.pageCount(), 3);
    EXPECT_EQ(view.currentPage(), 0);
    EXPECT_TRUE(shows(Qt::red));
    view.gotoNextPage();
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_TRUE(shows(Qt::green));
    view.gotoLastPage();
    EXPECT_EQ(view.currentPage(), 2);
    // Page numbers count from 0, so 2 is the last of three; turning past either end stays put
    // instead of wrapping round.
    view.gotoNextPage();
    EXPECT_EQ(view.currentPage(), 2);
    view.gotoFirstPage();
    view.gotoPreviousPage();
    EXPECT_EQ(view.currentPage(), 0);
    // Late binding, as the actions call the viewer.
    EXPECT_TRUE(view.callMethod("gotoLastPage").has_value());
    EXPECT_EQ(view.currentPage(), 2);
}

TEST_F(PdfViewTest, MissingOrCorruptDocumentsLeaveTheViewEmpty) {
    // A good document comes first, so each failed load below also has to clear what was shown
    // before.
    ASSERT_TRUE(view.LoadFile(pdf));
    QFile junk(dir.filePath("junk.pdf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("%PDF-1.4\nthis is not a document\n");
    junk.close();
    for (const QString& path : {dir.filePath("junk.pdf"), dir.filePath("none.pdf"), QString()}) {
        EXPECT_FALSE(view.LoadFile(path)) << path.toStdString();
        EXPECT_EQ(view.pageCount(), 0);
        EXPECT_EQ(view.currentPage(), -1);
        view.gotoNextPage();
    }
}

TEST_F(PdfViewTest, ToolbarAndScrollBarSwitches) {
    // With the toolbar off the page area takes the full 300 by 300; with it on, the area starts
    // lower down.
    view.setShowToolbar(0);
    EXPECT_EQ(view.view().geometry(), QRect(0, 0, 300, 300));
    view.setShowToolbar(1);
    EXPECT_GT(view.view().y(), 0);
    view.setShowScrollbars(0);
    EXPECT_EQ(view.view().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(view.callMethod("setShowScrollbars", {1}).has_value());
    EXPECT_TRUE(view.scrollbarsShown());
}

TEST_F(PdfViewTest, PrintShowsTheDialogAndPrintsEveryPageOfTheDocument) {
    ASSERT_TRUE(view.LoadFile(pdf));
    FilePrinterServices services;
    test::ScopedServices installed(services);
    services.outputFile = dir.filePath("printed.pdf");
    EXPECT_TRUE(view.callMethod("printWithDialog").has_value());
    ASSERT_TRUE(printEnded());
    EXPECT_EQ(services.offered, std::vector<int>{3});
    EXPECT_EQ(services.printed, 0) << "the document is printed, not an image of the view";
    QPdfDocument printed;
    ASSERT_EQ(printed.load(services.outputFile), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), 3);
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (int page = 0; page < 3; ++page) {
        const QImage image = printed.render(page, QSize(60, 80));
        EXPECT_TRUE(near(colourAt(image, 0.5, 0.5), colours[page])) << page;
    }
}

TEST_F(PdfViewTest, PrintedPagesAreRenderedAtThePrintersResolutionInTheirPlaces) {
    // One page, red above and blue below: it takes several bands at 300 dots per inch, and each
    // band has to land where it belongs.
    const QString halves = dir.filePath("halves.pdf");
    {
        // The inner block ends the painter and then the writer, which completes the file before
        // LoadFile opens it.
        QPdfWriter writer(halves);
        writer.setResolution(72);
        QPainter painter(&writer);
        const QRect page = painter.viewport();
        painter.fillRect(QRect(0, 0, page.width(), page.height() / 2), Qt::red);
        // The rectangle runs past the bottom edge on purpose of coverage: starting at half height
        // with the full height, it leaves no unpainted row when the height is odd.
        painter.fillRect(QRect(0, page.height() / 2, page.width(), page.height()), Qt::blue);
    }
    ASSERT_TRUE(view.LoadFile(halves));
    FilePrinterServices services;
    test::ScopedServices installed(services);
    services.outputFile = dir.filePath("printed.pdf");
    services.dotsPerInch = 300;
    view.printWithDialog();
    ASSERT_TRUE(printEnded());
    QPdfDocument printed;
    ASSERT_EQ(printed.load(services.outputFile), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), 1);
    const QImage image = printed.render(0, QSize(300, 420));
    // The samples stay clear of the page margins and of the colour change at 0.5, so a band put in
    // the wrong half shows up as the wrong colour.
    for (const double y : {0.2, 0.3, 0.4})
        EXPECT_TRUE(near(colourAt(image, 0.5, y), Qt::red)) << y;
    for (const double y : {0.6, 0.7, 0.8})
        EXPECT_TRUE(near(colourAt(image, 0.5, y), Qt::blue)) << y;
    // At the printer's dots: the page's pictures in the file are as wide as the printed page
    // is at 300 dots per inch (a picture of the view on screen would be a few hundred).
    QFile file(services.outputFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the binary parts of the file do not disturb
    // the search.
    const QString bytes = QString::fromLatin1(file.readAll());
    int widest = 0;
    int rows = 0;
    const QRegularExpression size(QStringLiteral("/Width (\\d+)\\s*/Height (\\d+)"));
    for (auto it = size.globalMatch(bytes); it.hasNext();) {
        const auto match = it.next();
        widest = std::max(widest, match.captured(1).toInt());
        rows += match.captured(2).toInt();
    }
    // Page sizes are in points, 72 to the inch. An A4 page 595 points wide is about 2479 dots at
    // 300 per inch, so the widest picture must lie between about 1983 and 2504. The lower bound
    // leaves room for margins. Heights are summed because each band is a picture of its own.
    const QSizeF paper = printed.pagePointSize(0) * 300.0 / 72.0;
    EXPECT_GT(widest, paper.width() * 0.8);
    EXPECT_LT(widest, paper.width() * 1.01);
    EXPECT_GT(rows, paper.height() * 0.8) << "the bands make up the whole page";
}

TEST_F(PdfViewTest, PrintRangeCancelAndNoDocument) {
    FilePrinterServices services;
    test::ScopedServices installed(services);
    services.outputFile = dir.filePath("printed.pdf");
    view.printWithDialog();
    EXPECT_TRUE(services.offered.empty()) << "no document: nothing to print, no dialog";

    ASSERT_TRUE(view.LoadFile(pdf));
    services.accept = false;
    view.printWithDialog();
    // The dialog did open this time, and the earlier call without a document added nothing, hence
    // exactly one entry.
    EXPECT_EQ(services.offered.size(), 1u);
    EXPECT_EQ(view.printJob(), nullptr);
    EXPECT_FALSE(QFile::exists(services.outputFile)) << "cancelled";

    services.accept = true;
    // The range counts from 1 and includes both ends: 2 to 3 prints two pages, and the first of
    // them is the green one.
    services.from = 2;
    services.to = 3;
    view.printWithDialog();
    ASSERT_TRUE(printEnded());
    QPdfDocument printed;
    ASSERT_EQ(printed.load(services.outputFile), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), 2);
    EXPECT_TRUE(near(colourAt(printed.render(0, QSize(60, 80)), 0.5, 0.5), Qt::green));
}

TEST_F(PdfViewTest, AViewerUnloadedWhileTheDialogWaitsPrintsNothing) {
    auto* doomed = new PdfView;
    ASSERT_TRUE(doomed->LoadFile(pdf));
    FilePrinterServices services;
    test::ScopedServices installed(services);
    services.outputFile = dir.filePath("printed.pdf");
    // The viewer is deleted while its own printWithDialog is still running, so that call must not
    // touch the object once the dialog returns. The dialog still accepts, which leaves the missing
    // viewer as the reason that no file appears.
    services.onDialog = [&] { delete doomed; };
    doomed->printWithDialog();
    EXPECT_EQ(services.offered.size(), 1u);
    EXPECT_FALSE(QFile::exists(services.outputFile));
}

} // namespace
} // namespace korvane
