#include "RecordingMainWindow.h"
#include "ShellProject.h"
#include "controls/media/MediaPlayer.h"
#include "support/MediaFixtures.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The status line's record, which also gives the movie frame its width, left and top.
QString statusRecordWithMovieFrame() {
    return record({"Label3", "0", "", "0", "0", "0", "0", "2400", "", "600", "900"});
}

// A "Form" record that gives the movie frame its height.
QString formWithMovieHeight(const QString& caption) {
    return record({"Form", caption, "16777215**qk**255", "0", "0", "3000", "4500", "1500", "", "0",
                   "", "0", "0"});
}

int stackPosition(const QWidget& window, const QObject* child) {
    return int(window.children().indexOf(const_cast<QObject*>(child)));
}

} // namespace

// Pages that use no media make no player; the first command that asks for the page movie makes
// it where the page put the movie frame, below the page's objects as a player made with the
// window would be.
TEST(PageMediaOnDemand, PlayersAreMadeWhenFirstAskedForAndTakeTheirPlaces) {
    PageProject project;
    project.page("1",
                 {statusRecordWithMovieFrame(), formWithMovieHeight("One"), labelRecord(1, "")});
    project.page("2", {formRecord("Two")});
    project.build();
    QDir().mkpath(project.folder() + "/Data");
    writeToneWav(project.folder() + "/Data/movie.wav", 300);
    RecordingMainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    window.pageNumber.setText("2");
    window.pageNumber.setText("1");
    EXPECT_EQ(window.backgroundMusicIfMade(), nullptr) << "no music folder";
    EXPECT_EQ(window.pageMovieIfMade(), nullptr);
    EXPECT_EQ(window.controlArray("WMPlayer"), nullptr);

    QString action = "movon***Sepa***Data\\movie.wav";
    window.MainWindow::runAction(action);
    MediaPlayer* movie = window.pageMovieIfMade();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->FileName(), project.appFolder() + "Data\\movie.wav");
    EXPECT_EQ(movie->Left(), window.movieFrame().Left());
    EXPECT_EQ(movie->Top(), window.movieFrame().Top());
    EXPECT_EQ(movie->Width(), window.movieFrame().Width());
    EXPECT_EQ(movie->Height(), window.movieFrame().Height());
    const PositionSlider& slider = window.movieSlider();
    EXPECT_EQ(slider.Top() + slider.Height(), movie->Top() + movie->Height());
    EXPECT_LT(stackPosition(window, movie), stackPosition(window, window.labels(1)));
    EXPECT_GT(stackPosition(window, movie), stackPosition(window, &window.extractionListing()));
    EXPECT_LT(stackPosition(window, movie), stackPosition(window, &slider));
}
