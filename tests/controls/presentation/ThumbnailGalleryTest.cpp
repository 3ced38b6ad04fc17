#include "controls/presentation/ThumbnailGallery.h"

#include "PictureFiles.h"
#include "RecordingRunner.h"
#include "controls/presentation/GalleryScrollBar.h"
#include "controls/presentation/ThumbnailWorkers.h"
#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::RecordingRunner;
using test::TempFolder;
using test::writePicture;

class ThumbnailGalleryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gallery.setApplicationFolder(app.path() + "/");
        gallery.resize(600, 300);
        gallery.setActionRunner(&runner);
        gallery.onMouseDown = [this](int button, int, float, float) { downs << button; };
        gallery.onMouseUp = [this](int button, int, float, float) { ups << button; };
    }
    // Lets the made thumbnails reach the gallery.
    void waitForThumbnails() {
        QDeadlineTimer deadline(20000);
        while (gallery.thumbnailsMade() < int(gallery.entries().size()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        ASSERT_EQ(gallery.thumbnailsMade(), int(gallery.entries().size()));
    }
    void start(const QString& folder) {
        gallery.pathflder = folder;
        gallery.strtload();
        waitForThumbnails();
    }
    QStringList names() const {
        QStringList list;
        for (const auto& entry : gallery.entries())
            list << entry.name;
        return list;
    }

    TempFolder app;
    ThumbnailGallery gallery;
    RecordingRunner runner;
    QList<int> downs;
    QList<int> ups;
};

TEST_F(ThumbnailGalleryTest, ListsThePicturesAndMakesFittedThumbnails) {
    writePicture(app, "pics/b.jpg", {200, 100}, Qt::red, "JPG");
    writePicture(app, "pics/A.PNG", {100, 200}, Qt::green);
    writePicture(app, "pics/c.bmp", {50, 40}, Qt::blue, "BMP");
    writePicture(app, "pics/d.jpeg", {50, 40}, Qt::blue, "JPG"); // not a listed ending
    app.write("pics/notes.txt", "x");
    start("pics");
    EXPECT_EQ(names(), QStringList({"A.PNG", "b.jpg", "c.bmp"}));
    EXPECT_EQ(gallery.totalCaption(), "Total : 3 item(s)");
    EXPECT_EQ(gallery.loadingCaption(), "");
    EXPECT_EQ(gallery.entries()[0].size, QSize(51, 102));
    EXPECT_EQ(gallery.entries()[1].thumbnail.size(), QSize(102, 51));
    EXPECT_EQ(gallery.entries()[2].size, QSize(50, 40));
    // The first cell's thumbnail sits centred in the upper part of its cell.
    const QImage surface = gallery.surfaceImage();
    EXPECT_EQ(surface.pixel(61, 50), qRgb(0, 255, 0));
}

TEST_F(ThumbnailGalleryTest, CorruptAndTruncatedPicturesGiveEmptyCells) {
    writePicture(app, "pics/good.png", {20, 20}, Qt::red);
    app.write("pics/bad.jpg", QByteArray("\xFF\xD8\xFF\xE0garbage", 11));
    app.write("pics/empty.gif", QByteArray());
    // A header claiming a picture far beyond what is ever allocated.
    app.write("pics/huge.bmp", QByteArray::fromHex("424d3600000000000000360000002800"
                                                   "0000ffffff7fffffff7f010018000000"));
    start("pics");
    ASSERT_EQ(gallery.entries().size(), 4u);
    int made = 0;
    for (const auto& entry : gallery.entries())
        made += entry.thumbnail.isNull() ? 0 : 1;
    EXPECT_EQ(made, 1);
}

TEST_F(ThumbnailGalleryTest, APressPicksTheCellAndTheReleaseRunsItsFirstScript) {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"})
        writePicture(app, QString("pics/") + name, {10, 10}, Qt::red);
    app.write("list.tmb", "\"b.png##qk##one***code***two\",\"b.png##qk##later\","
                          "\"B.png##qk##case\",\"##qk##empty name\"\n");
    gallery.goslid(app.file("list.tmb"));
    start("pics");
    test::click(gallery, Qt::LeftButton, {122, 50}); // the boundary of cells 0 and 1
    EXPECT_EQ(gallery.purefilename, "a.png");
    test::click(gallery, Qt::LeftButton, {130, 50});
    EXPECT_EQ(gallery.purefilename, "b.png");
    EXPECT_TRUE(gallery.fileselectedname.endsWith("/pics/b.png"));
    EXPECT_EQ(gallery.selected(), 1);
    EXPECT_EQ(runner.actions, QStringList({"one", "two"}));
    EXPECT_EQ(downs, QList<int>({1, 1}));
    // Right of the last cell of the second row: nothing picked, the event still comes.
    runner.actions.clear();
    test::click(gallery, Qt::LeftButton, {300, 150});
    EXPECT_EQ(gallery.fileselectedname, "");
    EXPECT_EQ(downs.size(), 3);
    // The item of the empty name is what a release with nothing picked runs.
    EXPECT_EQ(runner.actions, QStringList({"empty name"}));
}

TEST_F(ThumbnailGalleryTest, ARightClickClearsThePickAndRaisesOnlyTheRelease) {
    writePicture(app, "pics/a.png", {10, 10}, Qt::red);
    app.write("list.tmb", "\"a.png##qk##picked\"\n");
    gallery.goslid(app.file("list.tmb"));
    start("pics");
    test::click(gallery, Qt::LeftButton, {20, 20});
    runner.actions.clear();
    test::click(gallery, Qt::RightButton, {20, 20});
    EXPECT_EQ(gallery.purefilename, "");
    EXPECT_EQ(downs, QList<int>({1}));
    EXPECT_EQ(ups, QList<int>({1, 2}));
    EXPECT_TRUE(runner.actions.isEmpty());
}

TEST_F(ThumbnailGalleryTest, ANewFolderShowsFromTheTopWithoutTheOldPictures) {
    for (int i = 0; i < 30; ++i)
        writePicture(app, QString("one/p%1.png").arg(i, 2, 10, QChar('0')), {30, 30}, Qt::red);
    writePicture(app, "two/q.png", {30, 30}, Qt::blue);
    gallery.pathflder = "one";
    gallery.strtload();
    // Re-pointed before the first folder's thumbnails have all arrived.
    gallery.scrollBar().setValue(5000);
    gallery.pathflder = "two";
    gallery.strtload();
    EXPECT_EQ(gallery.scrollBar().Value(), 0);
    waitForThumbnails();
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    ASSERT_EQ(names(), QStringList({"q.png"}));
    EXPECT_EQ(gallery.thumbnailsMade(), 1);
    EXPECT_EQ(gallery.entries()[0].thumbnail.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_FALSE(gallery.scrollBar().isVisibleTo(&gallery));
}

// A gallery unloaded while its thumbnails are made drops that work: no worker begins another
// thumbnail for it, the workers end, and nothing they had made reaches the gone gallery.
TEST_F(ThumbnailGalleryTest, UnloadingWhileThumbnailsAreMadeIsSafe) {
    for (int i = 0; i < 300; ++i)
        writePicture(app, QString("pics/p%1.png").arg(i), {1200, 900}, Qt::red);
    auto* doomed = new ThumbnailGallery;
    doomed->setApplicationFolder(app.path() + "/");
    doomed->pathflder = "pics";
    doomed->strtload();
    ASSERT_TRUE(test::waitUntil([&] { return doomed->thumbnailsMade() > 0; }))
        << "the work is under way";
    ASSERT_LT(doomed->thumbnailsMade(), 300);
    delete doomed;
    const qint64 begunAtUnload = ThumbnailWorkers::begun();
    ASSERT_TRUE(test::waitUntil([] { return ThumbnailWorkers::running() == 0; }))
        << "the workers end";
    // A worker may have been between its look at the unloading and its next picture.
    EXPECT_LE(ThumbnailWorkers::begun() - begunAtUnload, QThread::idealThreadCount());
    // What was made and not yet handed over is dropped on the loop's next turns.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
}

TEST_F(ThumbnailGalleryTest, SizeLevelTakesEffectAtTheNextStart) {
    writePicture(app, "pics/a.png", {400, 400}, Qt::red);
    start("pics");
    EXPECT_TRUE(gallery.setText("5"));
    EXPECT_EQ(gallery.entries()[0].size, QSize(102, 102));
    EXPECT_FALSE(gallery.setText("6"));
    EXPECT_FALSE(gallery.setText("x"));
    EXPECT_EQ(gallery.level(), 5);
    EXPECT_TRUE(gallery.setText("5"));
    start("pics");
    EXPECT_EQ(gallery.entries()[0].size, QSize(170, 170));
}

TEST_F(ThumbnailGalleryTest, AMissingFolderOrListChangesNothing) {
    writePicture(app, "pics/a.png", {10, 10}, Qt::red);
    start("pics");
    gallery.pathflder = "nowhere";
    gallery.strtload();
    EXPECT_EQ(names(), QStringList({"a.png"}));
    app.write("error", "\"a.png##qk##never\"\n");
    QDir::setCurrent(app.path());
    gallery.goslid("error");
    test::click(gallery, Qt::LeftButton, {20, 20});
    EXPECT_TRUE(runner.actions.isEmpty());
}

TEST_F(ThumbnailGalleryTest, AGridTallerThanTheSurfaceShowsTheBarAndScrolls) {
    for (int i = 0; i < 12; ++i)
        writePicture(app, QString("pics/p%1.png").arg(i, 2, 10, QChar('0')), {10, 10}, Qt::red);
    start("pics");
    EXPECT_TRUE(gallery.scrollBar().isVisibleTo(&gallery));
    // Three rows of 122 on a 300-pixel surface: the end of the bar moves the grid up by 66.
    gallery.scrollBar().setValue(10000);
    test::click(gallery, Qt::LeftButton, {20, 122 - 66 + 10});
    EXPECT_EQ(gallery.purefilename, "p04.png");
}

} // namespace
} // namespace korvane
