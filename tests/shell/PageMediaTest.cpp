#include "shell/PageMedia.h"
#include "RecordingMainWindow.h"
#include "ShellInput.h"
#include "ShellProject.h"
#include "controls/media/MediaPlayer.h"
#include "shell/PageMediaPlaceholders.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "support/avi/MjpegAvi.h"
#include "support/ui/PdfFixture.h"
#include "windows/PageTransitionCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QString mediaPlayerRecord(int index, const QString& source, const QString& autoStart) {
    return record({"WMPlayer", QString::number(index), source, "300", "300", "1500", "2400",
                   "False", "True", autoStart, "full", "1"});
}

QString pdfRecord(const QString& document, const QString& scrollbars, const QString& toolbar) {
    return record(
        {"PDF", "0", document, "300", "300", "3000", "2400", scrollbars, "", "", "", toolbar});
}

// A "Form" record whose page changes in with a transition.
QString formWithTransition(const QString& caption, const QString& transition,
                           const QString& movieEnd = QString()) {
    return record({"Form", caption + "**qk****qk****qk****qk**" + transition, "16777215**qk**255",
                   "0", "0", "3000", "4500", "1200", "", "0", movieEnd, "0", "0"});
}

// Records the addresses handed to the desktop's opener.
class OpeningServices : public RecordingServices {
  public:
    bool openUrl(const QUrl& url) override {
        opened << url.toString();
        return true;
    }
    QStringList opened;
};

class PageMediaTest : public ::testing::Test {
  protected:
    PageMediaTest() : installed(services) {}

    void open(const QStringList& page1, const QStringList& page2 = {}) {
        project.page("1", page1);
        project.page("2", page2.isEmpty() ? QStringList{formRecord("Page two")} : page2);
        project.build();
        window.Load();
        ASSERT_TRUE(window.lastBuildSucceeded());
    }
    QString app() const { return project.appFolder(); }
    // A file of the application folder, its folders made first.
    QString file(const QString& relative) const {
        const QString path = project.folder() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        return path;
    }
    QString tone(const QString& relative, int milliseconds) {
        return writeToneWav(file(relative), milliseconds);
    }
    void run(const QString& action) {
        QString text = action;
        window.MainWindow::runAction(text);
    }
    // Waits until the player's open is over; false (with a note) when WAV cannot play here.
    static bool opened(MediaPlayer& player) {
        if (!waitUntil([&] { return !player.opening(); }, 5000)) return false;
        return !player.openFailed();
    }

    OpeningServices services;
    ScopedServices installed;
    PageProject project;
    RecordingMainWindow window;
};

} // namespace

TEST_F(PageMediaTest, MediaPlayerRecordsResolveTheirSourcesInsideTheirFolders) {
    tone("Data/tone.wav", 300);
    tone("clip.wav", 300);
    buildArchive(project.folder() + "/media.dat",
                 {{"clip.wav", readFile(project.folder() + "/clip.wav")}});
    struct Case {
        const char* source;
        QString url; // "" for nothing loaded
    };
    const Case cases[] = {
        {"url#$#http://example.org/a.mp3", "http://example.org/a.mp3"},
        {"fle#$#Data\\tone.wav", app() + "Data\\tone.wav"},
        // Traversal out of the program folder or the pack loads nothing.
        {"fle#$#..\\tone.wav", ""},
        {"fle#$#UPX#media.datUPX#..\\clip.wav", ""},
        {"fle#$#UPX#..\\media.datUPX#clip.wav", ""},
        // The kind word is lower case only.
        {"FLE#$#Data\\tone.wav", ""},
    };
    QStringList records{formRecord("Players")};
    int index = 0;
    for (const Case& c : cases)
        records << mediaPlayerRecord(++index, c.source, "False");
    records << mediaPlayerRecord(++index, "fle#$#UPX#media.datUPX#clip.wav", "False");
    open(records);
    index = 0;
    for (const Case& c : cases) {
        EmbeddedMediaPlayer* player = window.mediaPlayers()(++index);
        ASSERT_NE(player, nullptr) << c.source;
        EXPECT_EQ(player->URL(), c.url) << c.source;
        EXPECT_TRUE(player->isVisibleTo(&window)) << c.source;
        EXPECT_FALSE(player->autoStart());
    }
    const QString extracted = window.mediaPlayers()(index + 1)->URL();
    EXPECT_EQ(QFileInfo(extracted).fileName(), "clip.wav");
    EXPECT_TRUE(QFileInfo::exists(extracted));
}

TEST_F(PageMediaTest, AnAutoStartingPlayerPlaysTheWaveOfItsRecord) {
    tone("Data/tone.wav", 1500);
    open({formRecord("Player"), mediaPlayerRecord(1, "fle#$#Data\\tone.wav", "True")});
    EmbeddedMediaPlayer* player = window.mediaPlayers()(1);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(waitUntil([&] { return player->isPlaying() || player->openFailed(); }, 5000));
    ASSERT_FALSE(player->openFailed()) << "no GStreamer plug-in for WAV on this machine";
    run("loadwmp***Sepa***"); // no name: nothing
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(PageMediaTest, PlayPauseAndStopDriveThePageMovieAndPlayStopsTheMusic) {
    tone("Data/sound/a.wav", 3000);
    tone("Data/movie.wav", 3000);
    open({formRecord("Movie")});
    MediaPlayer& music = window.backgroundMusic();
    MediaPlayer& movie = window.pageMovie();
    ASSERT_TRUE(opened(music)) << "no GStreamer plug-in for WAV on this machine";
    EXPECT_EQ(music.state(), MediaPlayer::State::Playing);

    run("movon***Sepa***Data\\movie.wav");
    EXPECT_EQ(window.movieFrame().Caption(), app() + "Data\\movie.wav");
    EXPECT_EQ(movie.FileName(), app() + "Data\\movie.wav");
    EXPECT_TRUE(movie.isVisibleTo(&window));
    EXPECT_NE(music.state(), MediaPlayer::State::Playing);
    ASSERT_TRUE(opened(movie));
    EXPECT_EQ(movie.state(), MediaPlayer::State::Playing);

    run("puse");
    EXPECT_EQ(movie.state(), MediaPlayer::State::Paused);
    music.PlayAMovie();
    run("play");
    EXPECT_EQ(movie.state(), MediaPlayer::State::Playing);
    EXPECT_NE(music.state(), MediaPlayer::State::Playing);
    run("stop");
    EXPECT_EQ(movie.state(), MediaPlayer::State::Stopped);
    // "Play" with another letter case is no command.
    run("Play");
    EXPECT_EQ(movie.state(), MediaPlayer::State::Stopped);

    // Leaving the page stops the movie and takes it away.
    run("movon***Sepa***Data\\movie.wav");
    window.pageNumber.setText("2");
    EXPECT_EQ(movie.FileName(), "");
    EXPECT_FALSE(movie.isVisibleTo(&window));
}

TEST_F(PageMediaTest, ThePageMovieShowsItsSliderWhileItRunsAndQueuesItsEndScript) {
    tone("Data/short.wav", 1500);
    open({formWithTransition("Movie", "", "next***code***last##qk##ignored")});
    MediaPlayer& movie = window.pageMovie();
    EXPECT_EQ(movie.Tag(), "next***code***last");
    window.ran.clear();
    movie.setFileName(app() + "Data\\short.wav");
    movie.PlayAMovie();
    ASSERT_TRUE(opened(movie)) << "no GStreamer plug-in for WAV on this machine";
    EXPECT_TRUE(waitUntil([&] { return window.movieSlider().isVisibleTo(&window); }, 2000));
    EXPECT_EQ(window.movieSlider().Max(), 2); // 1.5 s in whole seconds
    ASSERT_TRUE(waitUntil([&] { return !window.ran.isEmpty(); }, 5000));
    EXPECT_EQ(window.ran, QStringList({"next", "last"}));
    EXPECT_EQ(movie.FileName(), "");
    EXPECT_FALSE(movie.isVisibleTo(&window));
    EXPECT_FALSE(window.movieSlider().isVisibleTo(&window));
}

// Opening the music's player probes the sound outputs, which may take seconds: the window shows
// its first page first, and the music starts right after, or as soon as something asks for it.
TEST_F(PageMediaTest, TheMusicStartsAfterTheFirstPagesPaintOrWhenAskedFor) {
    tone("Data/sound/a.wav", 3000);
    open({formRecord("Music")});
    EXPECT_EQ(window.backgroundMusicIfMade(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return window.backgroundMusicIfMade() != nullptr; }));
    EXPECT_TRUE(window.startAfterFirstPaint.painted());
    EXPECT_EQ(QFileInfo(window.backgroundMusic().FileName()).fileName(), "a.wav");

    RecordingMainWindow asked;
    asked.Load();
    EXPECT_EQ(asked.backgroundMusicIfMade(), nullptr);
    EXPECT_EQ(QFileInfo(asked.backgroundMusic().FileName()).fileName(), "a.wav");
    EXPECT_FALSE(asked.startAfterFirstPaint.painted());
    asked.close();
}

// On a loaded machine the page-open timer may come before the window manager shows the window:
// it runs the start's other late steps, and the music, whose player may wait for the sound
// system for good, still waits for the first paint.
TEST_F(PageMediaTest, ThePageOpenTimerBeforeTheFirstPaintLeavesTheMusicWaiting) {
    tone("Data/sound/a.wav", 3000);
    open({formRecord("Music")});
    ASSERT_FALSE(window.startAfterFirstPaint.painted());
    window.onPageOpenTimer();
    EXPECT_EQ(window.firstPageOpened.Text(), "1");
    EXPECT_EQ(window.backgroundMusicIfMade(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return window.backgroundMusicIfMade() != nullptr; }));
    EXPECT_TRUE(window.startAfterFirstPaint.painted());
    EXPECT_EQ(QFileInfo(window.backgroundMusic().FileName()).fileName(), "a.wav");
}

// The click and hover sounds that the data folder holds get ready to play once the first page
// has shown, and only then: getting them ready loads the sound system. A project without them
// prepares none; nothing is played.
TEST_F(PageMediaTest, TheProjectsClickAndHoverSoundsGetReadyAfterTheFirstPaint) {
    project.page("1", {formRecord("Sounds")});
    project.build();
    const QStringList cases[] = {{"cross", "enter"}, {"enter"}, {"cross"}, {}};
    for (const QStringList& present : cases) {
        for (const QString& name : {QStringLiteral("enter"), QStringLiteral("cross")}) {
            const QString path = project.folder() + "/Data/" + name + ".wav";
            if (present.contains(name))
                project.dataFile(name + ".wav", "RIFF");
            else
                QFile::remove(path);
        }
        services.prepared.clear();
        RecordingMainWindow shown;
        shown.Load();
        EXPECT_TRUE(services.prepared.empty())
            << present.join(",").toStdString() << ": before the first paint";
        ASSERT_TRUE(waitUntil([&] { return shown.startAfterFirstPaint.painted(); }));
        QCoreApplication::processEvents();
        QStringList prepared;
        for (const QString& path : services.prepared)
            prepared << QFileInfo(path).completeBaseName();
        prepared.sort();
        EXPECT_EQ(prepared, present) << present.join(",").toStdString();
        EXPECT_TRUE(services.sounds.empty()) << present.join(",").toStdString();
        shown.close();
    }
}

TEST_F(PageMediaTest, TheMusicGoesFromFileToFileAndAnEmptyListStops) {
    tone("Data/sound/a.wav", 200);
    tone("Data/sound/b.wav", 200);
    open({formRecord("Music")});
    MediaPlayer& music = window.backgroundMusic();
    EXPECT_EQ(QFileInfo(music.FileName()).fileName(), "a.wav");
    music.playerEvents().OnFinished(false); // no real end: nothing
    EXPECT_EQ(QFileInfo(music.FileName()).fileName(), "a.wav");
    music.playerEvents().OnFinished(true);
    EXPECT_EQ(QFileInfo(music.FileName()).fileName(), "b.wav");
    music.playerEvents().OnFinished(true);
    EXPECT_EQ(QFileInfo(music.FileName()).fileName(), "a.wav");

    QFile::remove(project.folder() + "/Data/sound/a.wav");
    QFile::remove(project.folder() + "/Data/sound/b.wav");
    window.musicList.setFolder(window.musicList.folder());
    music.playerEvents().OnFinished(true);
    EXPECT_NE(music.state(), MediaPlayer::State::Playing);
}

TEST_F(PageMediaTest, APdfRecordShowsItsDocumentAndLoadpdfTurnsItsPages) {
    writePdf(file("Data/doc.pdf"), {Qt::red, Qt::green, Qt::blue});
    writePdf(file("Data/one.pdf"), {Qt::yellow});
    open({formRecord("Document"), pdfRecord("Data\\doc.pdf", "1", "0")});
    PdfView* viewer = window.pdfViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisibleTo(&window));
    EXPECT_EQ(viewer->pageCount(), 3);
    EXPECT_EQ(viewer->currentPage(), 0);
    EXPECT_FALSE(viewer->toolbarShown());
    EXPECT_TRUE(viewer->scrollbarsShown());

    run("loadpdf***Sepa***any***Sepa***Next Page");
    EXPECT_EQ(viewer->currentPage(), 1);
    run("loadpdf***Sepa***any***Sepa***Last Page");
    EXPECT_EQ(viewer->currentPage(), 2);
    run("loadpdf***Sepa***any***Sepa***First Page");
    EXPECT_EQ(viewer->currentPage(), 0);
    run("loadpdf***Sepa***any***Sepa***Data\\one.pdf");
    EXPECT_EQ(viewer->pageCount(), 1);
    // A document outside the program folder is not opened.
    run("loadpdf***Sepa***any***Sepa***..\\Data\\doc.pdf");
    EXPECT_LT(viewer->pageCount(), 1);

    // A page without a PDF record hides the viewer, and "loadpdf" leaves it alone there.
    window.pageNumber.setText("2");
    EXPECT_FALSE(viewer->isVisibleTo(&window));
    run("loadpdf***Sepa***any***Sepa***Data\\doc.pdf");
    EXPECT_FALSE(viewer->isVisibleTo(&window));
}

TEST_F(PageMediaTest, WithoutADisplayForTheBrowserAWebRecordIsLeftOutAndThePageWorks) {
    open({formRecord("Web"),
          record({"web", "1", "0", "300", "300", "3000", "4000", "html\\index.html", "0"}),
          labelRecord(1, "after")});
    AnyControlArray* views = window.controlArray("web");
    EXPECT_TRUE(views == nullptr || views->control(1) == nullptr);
    ASSERT_NE(window.labels(1), nullptr);
    EXPECT_EQ(window.labels(1)->Caption(), "Label 1");
    run("loadWEB***Sepa***Site***Sepa***Go Back"); // no such object: nothing
}

TEST_F(PageMediaTest, LaterPagesChangeInWithTheirTransitionFromTheOldPage) {
    open({formWithTransition("One", "wl")}, {formWithTransition("Two", "wr")});
    window.onTransitionTimer(); // the first page shows without a transition
    EXPECT_EQ(window.transitionCount(), 1);
    window.pageNumber.setText("2");
    EXPECT_FALSE(window.media().canvas().oldPage().isNull());
    EXPECT_TRUE(window.transitionTimer.Enabled());
    window.onTransitionTimer();
    EXPECT_FALSE(window.transitionTimer.Enabled());
    EXPECT_TRUE(window.media().canvas().isHidden());
    EXPECT_FALSE(window.media().canvas().newPage().isNull());
}

TEST_F(PageMediaTest, APageWithoutATransitionShowsAsSoonAsItIsBuilt) {
    // Page 3 changes in with a transition: the old page covers it until the transition timer.
    project.page("3", {formWithTransition("Three", "wl")});
    open({formWithTransition("One", "")}, {formWithTransition("Two", "")});
    window.show();
    window.onTransitionTimer();
    const PageTransitionCanvas& canvas = window.media().canvas();
    struct Case {
        const char* page;
        bool coveredUntilTheTimer;
    };
    for (const Case& c : {Case{"2", false}, Case{"3", true}, Case{"1", false}}) {
        window.pageNumber.setText(c.page);
        EXPECT_EQ(canvas.isVisible(), c.coveredUntilTheTimer) << c.page;
        EXPECT_EQ(canvas.covering(), c.coveredUntilTheTimer) << c.page;
        window.onTransitionTimer();
        EXPECT_FALSE(canvas.isVisible()) << c.page;
    }
}

TEST_F(PageMediaTest, PlaceholdersOfMissingPlayersOpenTheirDownloadPages) {
    open({formRecord("Flash"),
          record({"picture2", "2", "", "300", "300", "600", "900", "movie.swf"}),
          labelRecord(1, "")});
    PictureBox* flash = window.pictureBoxes.element(2);
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->isVisibleTo(&window));
    click(*flash);
    EXPECT_EQ(services.opened, QStringList{PageMediaPlaceholders::kFlashPlayerPage});

    // The PDF placeholder answers a double click only.
    services.opened.clear();
    PictureBox& pdf = window.pdfPlaceholder();
    click(pdf);
    EXPECT_TRUE(services.opened.isEmpty());
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), pdf.mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pdf, &twice);
    EXPECT_EQ(services.opened, QStringList{PageMediaPlaceholders::kPdfReaderPage});

    // A click on another page object opens nothing.
    services.opened.clear();
    click(*window.labels(1));
    EXPECT_TRUE(services.opened.isEmpty());
}

TEST_F(PageMediaTest, LabelsLoadedAfterThePageMovieLieAboveItAndItsKnobbedSliderAboveTheMovie) {
    ASSERT_FALSE(writeMjpegAvi(file("Data/clip.avi"), 40, 10, QSize(64, 48)).isEmpty());
    // The movie's place: 3000 wide at 300, 300 (the status-line record), 2400 high (the page
    // record); the label lies over its upper part.
    open({record({"Form", "Movie", "16777215**qk**255", "0", "0", "3000", "4500", "2400", "", "0",
                  "", "0", "0"}),
          record({"Label3", "0", "", "0", "0", "0", "0", "3000", "", "300", "300"}),
          labelRecord(1, "")});
    run("movon***Sepa***Data\\clip.avi");
    MediaPlayer& movie = window.pageMovie();
    ASSERT_TRUE(opened(movie)) << "no GStreamer plug-in for AVI on this machine";
    ASSERT_TRUE(waitUntil([&] { return window.movieSlider().isVisibleTo(&window); }, 3000));

    const auto shownAt = [&](QWidget& widget) {
        QWidget* hit = window.childAt(widget.geometry().center());
        return hit == &widget || widget.isAncestorOf(hit);
    };
    Label& label = *window.labels(1);
    ASSERT_TRUE(movie.geometry().contains(label.geometry()));
    EXPECT_TRUE(shownAt(label));
    EXPECT_TRUE(shownAt(window.movieSlider()));
    // The slider's knob: a round blue icon of 10 pixels with transparent corners, the slider as
    // high as the knob.
    PositionSlider& slider = window.movieSlider();
    ASSERT_EQ(slider.SliderImage().Type(), Picture::Icon);
    EXPECT_EQ(slider.SliderImage().image().size(), QSize(10, 10));
    EXPECT_EQ(slider.SliderImage().mask().pixelIndex(0, 0), 1);
    EXPECT_EQ(slider.SliderImage().mask().pixelIndex(5, 5), 0);
    EXPECT_EQ(slider.height(), 10);
    const QImage look = slider.grab().toImage();
    bool blueKnob = false;
    for (int x = 0; x < look.width(); ++x) {
        const QColor c = look.pixelColor(x, 5);
        blueKnob = blueKnob || (c.blue() > c.red() + 80 && c.blue() > c.green() + 40);
    }
    EXPECT_TRUE(blueKnob);

    const QPoint uncovered(movie.geometry().center().x(), label.geometry().bottom() + 20);
    QWidget* hit = window.childAt(uncovered);
    EXPECT_TRUE(hit == &movie || movie.isAncestorOf(hit));
    // The picture is drawn like any other widget: no window of its own inside the page, which
    // the window system would put above the page's later objects.
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(window.windowHandle()->findChildren<QWindow*>().isEmpty());
}
