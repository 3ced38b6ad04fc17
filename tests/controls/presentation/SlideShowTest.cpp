/*
 * Runs a slide show over a temporary folder, calling onClockTick() by hand instead of waiting for
 * the clock. The usual order is to write the pictures, call configure() to read the folder and
 * start play, and then move by ticks, nextp() or backp(), comparing the shown name, index or
 * pixels. goslid() loads a list that ties picture names to scripts. A click on the show then runs
 * the script of the current picture, and the runner records the actions.
 */
#include "controls/presentation/SlideShow.h"

#include "PictureFiles.h"
#include "RecordingRunner.h"
#include "toolkit/PropertyBag.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::RecordingRunner;
using test::TempFolder;
using test::writePicture;

// A show over a folder "pics" of the application folder; the transition code "none" names no
// transition, so pictures change state at once without drawing.
class SlideShowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        show.setApplicationFolder(app.path() + "/");
        show.resize(40, 30);
        show.setActionRunner(&runner);
    }
    void addPictures(const QStringList& names) {
        // Names without a jpg ending are written as BMP data, even "x.jpeg" and "z.txt". These are
        // real pictures, so when the show leaves them out it is because of their ending.
        for (const QString& name : names)
            writePicture(app, "pics/" + name, {8, 6}, Qt::blue,
                         name.endsWith("jpg", Qt::CaseInsensitive) ? "JPG" : "BMP");
    }
    // The state a page gives a new show: its folder read once, the clock configured.
    void configure(const QString& transition = "none") {
        PropertyBag bag;
        bag.WriteProperty("FPath", "pics");
        show.readProperties(bag);
        show.settrnsname(transition);
        show.setInterval(2000);
        // Both are needed: the clock runs by StartPlay, but a tick that finds StartPlayv false
        // ends it.
        show.StartPlayv = true;
        show.setStartPlay(true);
    }
    // Collects the name after each tick, so the picture shown before the first tick is not in the
    // list.
    QStringList tickNames(int ticks) {
        QStringList names;
        for (int i = 0; i < ticks; ++i) {
            show.onClockTick();
            names << show.shownName();
        }
        return names;
    }

    // Members are destroyed in reverse order, so the folder outlives the show that reads from it.
    TempFolder app;
    SlideShow show;
    RecordingRunner runner;
};

TEST_F(SlideShowTest, ClockShowsTheFolderInOrderAndWraps) {
    addPictures({"a.jpg", "b.jpg", "c.jpg"});
    configure();
    EXPECT_EQ(show.shownIndex(), 0);
    // Index 0 is current from the start, so the first tick already moves on to b. Six ticks go
    // round the three files twice.
    EXPECT_EQ(tickNames(6), QStringList({"b.jpg", "c.jpg", "a.jpg", "b.jpg", "c.jpg", "a.jpg"}));
    // The first tick comes soon after Interval is set; the later ones at the stored interval.
    EXPECT_EQ(show.clock().Interval(), 2000);
}

TEST_F(SlideShowTest, BackAndNextWrapBothWays) {
    addPictures({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
    configure();
    // Stepping back from index 0 lands on the last of the four files, index 3.
    show.backp();
    EXPECT_EQ(show.shownIndex(), 3);
    EXPECT_EQ(show.shownName(), "d.bmp");
    show.nextp();
    EXPECT_EQ(show.shownName(), "a.bmp");
    show.nextp();
    EXPECT_EQ(show.shownName(), "b.bmp");
    show.backp();
    EXPECT_EQ(show.shownName(), "a.bmp");
}

TEST_F(SlideShowTest, NeverShowsJpegEndingsAndMatchesEndingsWithoutRegardToCase) {
    addPictures({"x.jpeg", "y.JPG", "z.txt"});
    configure();
    EXPECT_EQ(show.files(), QStringList({"y.JPG"}));
}

// Sets the folder's change time an hour back, as for a folder nobody touched for long.
void ageFolder(const QString& path) {
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    // A failed assertion leaves only this helper; the calling test would carry on.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

TEST_F(SlideShowTest, AFolderListedLongAgoIsListedAgainOnceFilesComeAndGo) {
    addPictures({"a.jpg", "b.jpg"});
    // With the change time an hour back, adding a file gives the folder a clearly different one.
    // The test then does not depend on how finely the file system keeps time.
    ageFolder(app.file("pics"));
    configure();
    EXPECT_EQ(tickNames(2), QStringList({"b.jpg", "a.jpg"}));
    addPictures({"c.jpg"});
    // The show stands on a, so the new list continues with b and reaches c before wrapping.
    EXPECT_EQ(tickNames(3), QStringList({"b.jpg", "c.jpg", "a.jpg"}));
    ageFolder(app.file("pics"));
    // With b gone, the step from a goes straight to c.
    ASSERT_TRUE(QFile::remove(app.file("pics/b.jpg")));
    EXPECT_EQ(tickNames(2), QStringList({"c.jpg", "a.jpg"}));
}

TEST_F(SlideShowTest, StopEndsTheClockAtItsNextTickAndPlayStartsIt) {
    addPictures({"a.bmp", "b.bmp"});
    configure();
    // Clearing the flag does not stop the clock by itself. The next tick notices it, turns
    // StartPlay off and leaves the index where it was.
    show.StartPlayv = false;
    show.onClockTick();
    EXPECT_FALSE(show.StartPlay());
    EXPECT_EQ(show.shownIndex(), 0);
    show.StartPlayv = true;
    show.playp();
    EXPECT_TRUE(show.StartPlay());
    show.onClockTick();
    EXPECT_EQ(show.shownName(), "b.bmp");
}

TEST_F(SlideShowTest, AnEmptyOrMissingFolderStopsTheClockAndStepsDoNothing) {
    // No picture was written, so the folder "pics" does not exist when the show reads it.
    configure();
    show.nextp();
    show.backp();
    EXPECT_EQ(show.shownName(), "");
    show.onClockTick();
    EXPECT_FALSE(show.StartPlay());
}

TEST_F(SlideShowTest, AnUnknownTransitionLeavesThePictureWhileTheShowMovesOn) {
    addPictures({"a.bmp", "b.bmp"});
    configure("WL");
    show.setBackColor(0x00FF00);
    // Two ticks over two files come back to index 0, which shows that the position moves although
    // only the back colour is seen.
    show.onClockTick();
    show.onClockTick();
    EXPECT_EQ(show.shownName(), "a.bmp");
    EXPECT_EQ(show.shownIndex(), 0);
    EXPECT_EQ(show.shownImage().pixel(20, 15), qRgb(0, 255, 0));
}

TEST_F(SlideShowTest, ATransitionBringsTheFittedPictureOnTheBackColour) {
    addPictures({"a.bmp", "b.bmp"});
    configure("wd");
    show.setBackColor(0x00FF00);
    show.onClockTick();
    ASSERT_EQ(show.shownImage().size(), QSize(40, 30));
    // 8 x 6 fills 40 x 30 exactly.
    EXPECT_EQ(show.shownImage().pixel(20, 15), qRgb(0, 0, 255));
}

TEST_F(SlideShowTest, ACorruptPictureGivesAnEmptySlideAndTheShowGoesOn) {
    addPictures({"a.bmp", "c.bmp"});
    // The data opens like a JPEG and then breaks off into text, so the file is listed by its
    // ending and fails only when it is decoded. The length of 16 includes the closing zero of the
    // literal.
    app.write("pics/b.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really", 16));
    configure("wd");
    show.setBackColor(0x00FF00);
    show.onClockTick();
    EXPECT_EQ(show.shownName(), "b.jpg");
    EXPECT_EQ(show.shownImage().pixel(20, 15), qRgb(0, 255, 0));
    // The failed picture keeps its turn, and play carries on from it to c.
    show.onClockTick();
    EXPECT_EQ(show.shownName(), "c.bmp");
    EXPECT_TRUE(show.StartPlay());
}

TEST_F(SlideShowTest, AClickRunsTheFirstMatchingItemAlsoAfterTheWrap) {
    addPictures({"a.bmp", "b.bmp"});
    // An item holds a picture name, the mark ##qk## and a script, and ***code*** splits a script
    // into separate actions. The second item for b is there to show that only the first match
    // runs.
    app.write("list.sld", "\"b.bmp##qk##first***code***second\",\"b.bmp##qk##other\","
                          "\"a.bmp##qk##on a\",\"B.BMP##qk##case\"\n");
    configure();
    show.goslid(app.file("list.sld"));
    show.onClockTick(); // b
    test::click(show);
    EXPECT_EQ(runner.actions, QStringList({"first", "second"}));
    runner.actions.clear();
    show.onClockTick(); // wraps to a
    test::click(show);
    EXPECT_EQ(runner.actions, QStringList({"on a"}));
}

TEST_F(SlideShowTest, AMatchingItemWithoutScriptEndsTheSearch) {
    addPictures({"a.bmp", "b.bmp"});
    // The first item names b but has no ##qk## part. It still counts as the match, so the script
    // of the second item is not reached.
    app.write("list.sld", "\"b.bmp\",\"b.bmp##qk##later\"\n");
    configure();
    show.goslid(app.file("list.sld"));
    show.onClockTick();
    test::click(show);
    EXPECT_TRUE(runner.actions.isEmpty());
}

TEST_F(SlideShowTest, TheMissingMemberTextIsAMissingListAndNoFileOfThatNameIsRead) {
    addPictures({"a.bmp", "b.bmp"});
    // A readable list of this name is put in the current folder, so a show that tried to open
    // "error" would find it and end up with items.
    app.write("error", "\"b.bmp##qk##never\"\n");
    QDir::setCurrent(app.path());
    configure();
    show.goslid("error");
    EXPECT_EQ(show.scripts().items().ListCount(), 0);
}

TEST_F(SlideShowTest, AnAdvanceAskedForInsideAClickIsIgnoredUntilTheFirstEnds) {
    addPictures({"a.bmp", "b.bmp", "c.bmp"});
    app.write("list.sld", "\"b.bmp##qk##next\"\n");
    configure();
    show.goslid(app.file("list.sld"));
    show.onClockTick(); // b
    // The step is asked for while the click is still being handled. It takes effect exactly once:
    // two steps from b would wrap round to a.
    runner.during = [this](const QString&) { show.nextp(); };
    test::click(show);
    EXPECT_EQ(show.shownName(), "c.bmp");
}

TEST(SlideShowProperties, BagRoundTripAndLateBinding) {
    SlideShow show;
    PropertyBag bag;
    bag.WriteProperty("trnsname", "rlh");
    bag.WriteProperty("Interval", 1500);
    bag.WriteProperty("BackColor", 0x123456);
    show.readProperties(bag);
    EXPECT_EQ(show.trnsname(), "rlh");
    EXPECT_EQ(show.Interval(), 1500);
    PropertyBag written;
    show.writeProperties(written);
    EXPECT_EQ(written.ReadProperty("BackColor").toInt(), 0x123456);
    // StartPlay has not been set at this point, and the written bag carries no entry for it.
    EXPECT_FALSE(written.contains("StartPlay"));
    EXPECT_TRUE(show.letProperty("StartPlayv", true));
    EXPECT_TRUE(show.StartPlayv);
    EXPECT_TRUE(show.letProperty("Interval", 2500));
    // Setting Interval on a living show stores 2500 but runs the clock at kFirstTickMs until the
    // first tick. Reading 1500 from the bag above applied it directly.
    EXPECT_EQ(show.storedInterval(), 2500);
    EXPECT_EQ(show.Interval(), SlideShow::kFirstTickMs);
    EXPECT_TRUE(show.callMethod("playp").has_value());
    EXPECT_TRUE(show.StartPlay());
}

} // namespace
} // namespace korvane
