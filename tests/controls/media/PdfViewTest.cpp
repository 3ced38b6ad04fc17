#include "controls/media/PdfView.h"
#include "support/MediaFixtures.h"
#include "support/ui/PdfFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QPdfView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

int colourShare(const QImage& image, QColor colour) {
    int hits = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            hits += image.pixelColor(x, y) == colour;
    }
    return hits;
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
    view.setShowToolbar(0);
    EXPECT_EQ(view.view().geometry(), QRect(0, 0, 300, 300));
    view.setShowToolbar(1);
    EXPECT_GT(view.view().y(), 0);
    view.setShowScrollbars(0);
    EXPECT_EQ(view.view().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(view.callMethod("setShowScrollbars", {1}).has_value());
    EXPECT_TRUE(view.scrollbarsShown());
}

} // namespace
} // namespace korvane
