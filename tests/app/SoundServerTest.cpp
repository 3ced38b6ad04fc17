// The program with a real PulseAudio server of its own (tests/support/with-sound-server): a disc
// with background music, a click sound and a movie with a sound track. Where the server works,
// the music, the click and the movie's sound reach it; where it answers only later, or starts only
// later, the music is heard from then on; where it never answers, or stops while the music plays,
// every click is answered within 1 s and Alt+F4 ends the program within 2 s. Where nothing can be
// heard, the music and the movies still take their time: the music goes on from file to file, and a
// movie of sound alone ends, with the page's actions for its end. A movie's sound is heard whole
// and with its pictures, as GStreamer's own player has them. On a desktop whose only sound
// system is a JACK server (tests/support/with-jack-server) the music and the clicks are heard at
// their pitch, and every click is answered within 1 s.

#include "DiscMovie.h"
#include "DiscRuntime.h"
#include "FlashAndBeepWatch.h"
#include "support/LoadedLibraries.h"
#include "support/LocalSocketServer.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/PageProject.h"
#include "support/ui/WindowManagerRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

using namespace korvane::test;

namespace {

const QString kRunner = QStringLiteral(KORVANE_SOUND_SERVER_RUNNER);
const QString kServerFolder = QStringLiteral(KORVANE_SOUND_SERVER_DIR);
const QString kJackRunner = QStringLiteral(KORVANE_JACK_SERVER_RUNNER);

// The labels of the page (pixels). Each of "Click", "Again" and "Movie" shows its own word in the
// label "Said" besides what it does, so that the page shows that a click was answered.
const QPoint kClickLabel(450, 50); // the click sound, and "click"
const QPoint kStopMusicLabel(450, 150);
const QPoint kMovieLabel(450, 250);
const QPoint kAgainLabel(450, 350); // the click sound, and "again"
const QRect kSaidLabel(0, 250, 300, 100);

constexpr int kRate = 8000; // the recording's samples a second
constexpr int kLoud = 200;  // a sample of sound (the tones reach 800), against the output's zeros
constexpr qint64 kExitBoundMs = 2000;
// How long a click may take to be answered where the sound server does not answer.
constexpr qint64 kClickBoundMs = 1000;
// How long after the music's start a server that starts later starts, and how soon after that the
// music is heard at the most: the music's output tries again each second.
constexpr qint64 kServerLaterMs = 4000;
constexpr int kHeardLaterBoundMs = 5000;
const QString kSoundModule = QStringLiteral("libkorvane_sound");
// How much of the music the case that hears it reads for gaps, and the longest silence allowed
// within it: a gap of some milliseconds is heard as a tick.
constexpr int kMusicReadMs = 10000;
constexpr int kLongestGapMs = 5;
// The rate the cases that read a movie's sound whole record at: the server's blocks are 21 ms
// then. The movie's length; how much less of it may be heard (its first and last samples' zero
// crossings), and how much more: the sound its server had already taken from the output when the
// pause came is heard, and heard again after the go-on (the server's own output's block, and the
// piece of sound being written then: up to about 30 ms; all that the server held was 120 ms).
constexpr int kMovieSoundRate = 96000;
constexpr double kMovieMs = 8000;
constexpr double kSoundLostToleranceMs = 20;
constexpr double kSoundTwiceToleranceMs = 50;
// How much of the music of short files is read, the loudest one file of it is (its tones reach
// 800, and two at once up to 1600), and the longest silence between two files: the player tells
// its end on its state tick (every 250 ms) after its sound was heard to the end, the next file
// then opens, and the server takes the sound of its streams in blocks of 50 ms. On a quiet
// machine the gaps stay under 310 ms; on a busy one the next file's open takes up to some hundred
// ms more (556 ms in all was seen under the whole suite's load). An end told only once the
// output's wait for its last sound ran out (1 s) is longer than the bound.
constexpr int kMusicListReadMs = 4500;
constexpr int kOneToneLoudest = 1000;
constexpr double kFileGapMs = 800;
// The rate of the recording that a movie's flashes and beeps are heard in: the server appends it
// in blocks of 4096 bytes, here 21 ms. How far the beeps may be heard from where GStreamer's own
// player has them, at the most; how far apart the earliest and the latest beeps after their
// flashes may be (that player's are 3 to 4 ms apart on a quiet machine, the watch reads a flash's
// time within 10 ms, and a picture's delay that hops with each reading of the sound's is seen as
// 25 to 60 ms); how many flashes of a play are read, at the least, and for how long (the movie
// lasts 10 s); how many plays of each player are read, and how many are made at the most (beside
// eight busy loops the watch timed too few flashes of GStreamer's own player in four plays of six).
constexpr int kLipSyncRate = 96000;
constexpr double kLipSyncBoundMs = 40;
constexpr double kLipSyncSpreadMs = 20;
constexpr size_t kLipSyncFlashes = 4;
constexpr int kLipSyncWatchMs = 10500;
constexpr size_t kLipSyncRounds = 3;
constexpr int kLipSyncMostPlays = 9;
// When the cases that interrupt a movie's play do so, in the watch of it, how many beeps they
// read, at the least, before the interruption and after it, and in how many plays at the most.
// The program is held back for longer than its server holds sound (it grants 110 ms of the
// output's 200 ms).
constexpr int kInterruptAtMs = 5300;
constexpr size_t kInterruptedFlashes = 3;
constexpr int kInterruptedMostPlays = 6;
constexpr int kHeldBackMs = 400;
// How long the server plays on after the page answered a seek before the program is held back:
// the seek has been carried out and the sound sought placed by then.
constexpr int kSeekPlaysOnMs = 300;
constexpr int kPausedMs = 500;
// The codings of the player's table that the lip-sync case plays its movie in: the AVI of JPEG
// pictures and PCM sound as it is written, the others made from it by GStreamer's encoders. A WMV
// is not made so: GStreamer's libav picture encoders time their pictures from 1000 hours on, and
// its ASF muxer keeps that, so that a WMV made from a movie's sound and pictures shows no picture.
struct LipSyncMovie {
    std::string name;
    QString file;
    QString pictures, sound, muxer;
};
const LipSyncMovie kLipSyncMovies[] = {
    {"AviOfJpegAndPcm", "movie.avi", "", "", ""},
    // Pictures with no frames held back for later ones, so that each shows at its own time.
    {"Mp4OfH264AndAac", "movie.mp4", "x264enc tune=zerolatency",
     "audio/x-raw,rate=48000 ! avenc_aac", "mp4mux"},
    {"OgvOfTheoraAndVorbis", "movie.ogv", "theoraenc", "vorbisenc", "oggmux"},
};
void PrintTo(const LipSyncMovie& movie, std::ostream* out) {
    *out << movie.file.toStdString();
}
std::string lipSyncMovieName(const ::testing::TestParamInfo<LipSyncMovie>& info) {
    return info.param.name;
}
// When the case of a movie's seek makes it, and the longest silence at the seek: on a busy machine
// the sound sought can come one of the server's blocks (21 ms) late, in GStreamer's own player too.
constexpr int kSeekAfterMs = 3000;
constexpr double kSeekSilenceMs = 25;
// The rate of the sounds of a disc whose sounds' rate is not one their server's output runs at,
// as discs' sounds often are, and the length of its music.
constexpr int kOddRate = 22050;
constexpr int kOddRateMusicMs = 3000;
// The tones' pitch (MediaFixtures' tone), how far the recording's may be from it, and how much of
// a sound is read for it.
constexpr double kTonePitch = 440;
constexpr double kPitchTolerance = 0.05;
constexpr int kPitchReadMs = 200;
// The held movie's plug-in (tests/support/modules/HeldMediaPlugin.cpp): how the files of its kind
// begin, and the name of the streaming thread its demuxer holds.
const QByteArray kHeldMediaMagic = "KORVANE-HELD-MEDIA";
const QByteArray kHeldThreadName = "korvane-held";
// The name of the streaming thread of an output of the program's (its source's, "korvane-out").
const QByteArray kOutputThreadName = "korvane-out:src";
// The clicks' recording: at this rate the server writes its output 4096 bytes (32 ms) at a time,
// also while no stream plays, and mixes a stream that starts in from its next block on. How many
// later clicks a click made while the sound system loads is compared with, and how many blocks
// later than the latest of them it may be heard after the load has ended: the run's first play
// loads GStreamer's elements and opens the run's first output meanwhile, which later plays find
// done (2 blocks more on a quiet machine, up to 10 beside eight busy loops).
constexpr int kClickRate = 64000;
constexpr qint64 kClickBlockBytes = 4096;
constexpr int kClickBlockMs = 32;
constexpr int kLaterClicks = 3;
constexpr int kFirstPlayBlocks = 32;

// A label of its own (`index`), 300 pixels wide and 100 high, `left` and `top` twips from the
// window's corner.
QString label(int index, const char* caption, int left, int top, const QString& tag) {
    return record({"obj2", QString::number(index), caption, QString::number(left),
                   QString::number(top), "1500", "4500", tag, "1", "", "16777215", "1", "0**qk**0",
                   "12**qk**DejaVu Sans**qk**False**qk**0"});
}

// The action that shows `word` in the label "Said", after the actions before it.
QString say(const char* word) {
    return QStringLiteral("***code***loadlbl***Sepa***Said***Sepa***") + word;
}

// The music files of the disc of short sounds, in the order they play, and their pitches: each
// file's its own, so that two files heard at once beat well above either's loudness.
const QStringList kShortMusic = {"a.wav", "b.wav", "c.wav"};
const double kShortMusicPitches[] = {440, 550, 660};

enum class Disc {
    // Background music, a click sound and a movie with a sound track.
    Sound,
    // The page of Sound, its music one short file and its sounds of kOddRate samples a second.
    OddRate,
    // No music, no click sound, no movie file.
    Silent,
    // Background music of three files of 1 s, and a movie of sound alone (2 s) whose end the
    // page answers by ending the program.
    ShortSounds,
    // No music: a movie with a sound track, and labels that pause it and play it on.
    Movie,
    // That page, its movie a file whose data never comes through: the program is given a
    // GStreamer plug-in (tests/support/modules/HeldMediaPlugin.cpp) whose demuxer of such files
    // holds the movie's streaming thread for good, as a source that never answers does.
    MovieNeverAnswers,
    // That page, its movie one of flashes and beeps: Data\\movie.avi, of JPEG pictures and PCM
    // sound, which the page plays unless the case names another file.
    FlashAndBeep,
    // A click sound and nothing else: no music, no movie file.
    ClickSound,
    // The page of Movie, with three media players of its movie that wait for Play, the first of
    // which the label "Movie" plays instead.
    WaitingPlayers,
};

// A media player of the page, 100 pixels square, that loads Data\movie.avi and waits for Play.
QString waitingPlayer(int index) {
    return record({"WMPlayer", QString::number(index), "fle#$#Data\\movie.avi",
                   QString::number(1800 * (index - 1)), "6000", "1500", "1500", "False", "True",
                   "False", "full", "1"});
}

void writeDisc(PageProject& project, Disc disc, const QString& movieFile) {
    const bool shortSounds = disc == Disc::ShortSounds;
    const bool waitingPlayers = disc == Disc::WaitingPlayers;
    const bool movieAlone = disc == Disc::Movie || disc == Disc::MovieNeverAnswers ||
                            disc == Disc::FlashAndBeep || waitingPlayers;
    const QString movie = shortSounds ? "Data\\song.wav" : "Data\\" + movieFile;
    const QString playMovie =
        waitingPlayers ? "loadwmp***Sepa***First***Sepa***Play" : "movon***Sepa***" + movie;
    QStringList records = {
        record({"Form", "Sound server test", "16777215**qk**255", "0", "0", "6000", "9000", "2400",
                "", "0", shortSounds ? "end" : "", "0", "0"}),
        record({"Label3", "0", "", "0", "0", "0", "0", "3000", "", "300", "300"}),
        movieAlone ? label(1, "Pause", 4500, 0, "puse" + say("pause"))
                   : label(1, "Click", 4500, 0, "full" + say("click")),
        movieAlone ? label(2, "Play", 4500, 1500, "play" + say("play"))
                   : label(2, "Stop music", 4500, 1500, "sunstop"),
        label(3, "Movie", 4500, 3000, playMovie + say("movie")),
        movieAlone ? label(4, "Back", 4500, 4500, "bac***Sepa***2" + say("back"))
                   : label(4, "Again", 4500, 4500, "full" + say("again")),
        label(5, "", 0, 3750, "")};
    if (waitingPlayers) records << waitingPlayer(1) << waitingPlayer(2) << waitingPlayer(3);
    project.page("1", records);
    project.member("name.nme",
                   waitingPlayers ? "1#lbl#5#Said\r\n1#wmp#1#First\r\n" : "1#lbl#5#Said\r\n");
    project.build();
    const QString data = project.folder() + "/Data/";
    ASSERT_TRUE(QDir().mkpath(data + "sound"));
    if (disc == Disc::Sound) {
        project.dataFile("movie.avi", movieWithSound(300, 6000));
        ASSERT_FALSE(writeToneWav(data + "sound/music.wav", 20000).isEmpty());
        ASSERT_FALSE(writeToneWav(data + "enter.wav", 300).isEmpty());
    } else if (disc == Disc::OddRate) {
        project.dataFile("movie.avi", movieWithSound(300, 6000, kOddRate));
        ASSERT_FALSE(writeToneWav(data + "sound/music.wav", kOddRateMusicMs, kOddRate).isEmpty());
    } else if (disc == Disc::FlashAndBeep) {
        project.dataFile("movie.avi", flashAndBeepMovie());
    } else if (disc == Disc::ClickSound) {
        ASSERT_FALSE(writeToneWav(data + "enter.wav", 300).isEmpty());
    } else if (disc == Disc::MovieNeverAnswers) {
        // A file as any other movie is (the program opens nothing else), of the plug-in's kind.
        project.dataFile("movie.avi", kHeldMediaMagic.leftJustified(65536, '.'));
    } else if (movieAlone) {
        project.dataFile("movie.avi", movieWithSound(300, 6000));
    } else if (shortSounds) {
        for (int i = 0; i < kShortMusic.size(); ++i)
            ASSERT_FALSE(
                writeToneWav(data + "sound/" + kShortMusic[i], 1000, 8000, kShortMusicPitches[i])
                    .isEmpty());
        ASSERT_FALSE(writeToneWav(data + "song.wav", 2000).isEmpty());
    }
    ASSERT_TRUE(placeRuntime(project.folder()));
}

// The names of the files a process has open.
QStringList openFiles(qint64 processId) {
    QStringList names;
    const QDir folder(QStringLiteral("/proc/%1/fd").arg(processId));
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::System))
        names << QFileInfo(entry.symLinkTarget()).fileName();
    return names;
}

// The loud samples the server played from byte `from` of the recording on.
int loudSince(const QString& recording, qint64 from) {
    QFile file(recording);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) return 0;
    const QByteArray bytes = file.readAll();
    int loud = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (std::abs(int(sample)) > kLoud) ++loud;
    }
    return loud;
}

qint64 recorded(const QString& recording) {
    return QFileInfo(recording).size() & ~qint64(1);
}

// The byte of the recording where the first loud sample from `from` on is, or -1.
qint64 firstLoud(const QString& recording, qint64 from) {
    QFile file(recording);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) return -1;
    const QByteArray bytes = file.readAll();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (std::abs(int(sample)) > kLoud) return from + i;
    }
    return -1;
}

// The longest run of silent samples between two loud ones of the recording's bytes from `from`
// to `to`: its length and its start from `from`, in milliseconds. Inside a tone only its zero
// crossings are silent, a sample or two.
struct Silence {
    double ms = 0;
    double atMs = 0;
};

Silence longestSilence(const QString& recording, qint64 from, qint64 to, int rate = kRate) {
    QFile file(recording);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) return {};
    const QByteArray bytes = file.read(to - from);
    int longest = 0, longestAt = 0, run = 0;
    bool loudBefore = false;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (std::abs(int(sample)) <= kLoud) {
            ++run;
            continue;
        }
        if (loudBefore && run > longest) {
            longest = run;
            longestAt = int(i / 2) - run;
        }
        loudBefore = true;
        run = 0;
    }
    return {longest * 1000.0 / rate, longestAt * 1000.0 / rate};
}

// The loudest sample of the recording's bytes from `from` to `to`.
int loudest(const QString& recording, qint64 from, qint64 to) {
    QFile file(recording);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) return 0;
    const QByteArray bytes = file.read(to - from);
    int peak = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        peak =
            std::max(peak, std::abs(int(qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8)))));
    return peak;
}

// The stretches of sound of the recording's bytes from `from` to `to` (recorded at `rate`), in
// milliseconds from `from`: a silence of up to kLongestGapMs inside one is a tone's zero crossing,
// or a tick.
struct Stretch {
    double fromMs = 0;
    double toMs = 0;
};

std::vector<Stretch> soundStretches(const QString& recording, qint64 from, qint64 to,
                                    int rate = kRate) {
    QFile file(recording);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) return {};
    const QByteArray bytes = file.read(to - from);
    std::vector<Stretch> stretches;
    qsizetype lastLoud = -1;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (std::abs(int(sample)) <= kLoud) continue;
        const qsizetype at = i / 2;
        if (lastLoud < 0 || at - lastLoud > qsizetype(kLongestGapMs) * rate / 1000)
            stretches.push_back({at * 1000.0 / rate, at * 1000.0 / rate});
        stretches.back().toMs = (at + 1) * 1000.0 / rate;
        lastLoud = at;
    }
    return stretches;
}

// The pitch of the recording's sound from byte `from` on, in hertz: its rises through zero in the
// next kPitchReadMs, over the time from the first rise to the last.
double pitch(const QString& recording, qint64 from) {
    QFile file(recording);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) return 0;
    const QByteArray bytes = file.read(qint64(kPitchReadMs) * kRate / 1000 * 2);
    int rises = 0;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
        const auto before = qint16(quint8(bytes[i - 2]) | (quint8(bytes[i - 1]) << 8));
        const auto sample = qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (before >= 0 || sample < 0) continue;
        ++rises;
        if (first < 0) first = i;
        last = i;
    }
    if (rises < 2) return 0;
    return (rises - 1) * double(kRate) / double((last - first) / 2);
}

// Waits until the last half second of the recording (recorded at `rate`) is silent; its size then.
qint64 waitSilence(const QString& recording, int rate = kRate) {
    qint64 at = -1;
    waitUntil([&] {
        const qint64 size = recorded(recording);
        if (size < rate) return false;
        if (loudSince(recording, size - rate) > 0) return false;
        at = size;
        return true;
    });
    return at;
}

enum class Server {
    Works,
    // Started and stopped (SIGSTOP) before the program: it takes connections and answers none
    // until it is continued.
    AnswersLater,
    // None at the start: it starts when the case says so.
    StartsLater,
    // A socket that takes connections and never answers one.
    NeverAnswers,
    StopsWhilePlaying,
    // No PulseAudio server, no sound card: a JACK server alone.
    JackOnly,
    // That JACK server, stopped (SIGSTOP) before the program.
    JackStopped,
};

struct ProgramRun {
    QProcess program;
    QString window;
    QString recording;
    qint64 serverPid = 0;
};

class SoundServerWithManager : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    }
    void TearDown() override {
        if (m_run.serverPid > 0) ::kill(pid_t(m_run.serverPid), SIGCONT);
        if (m_run.program.state() != QProcess::NotRunning) {
            m_run.program.kill();
            m_run.program.waitForFinished(10000);
        }
    }

    // Starts the program beside a server as `server` asks (a working one records at `rate`), and
    // waits for its page.
    void start(Server server, Disc disc = Disc::Sound, int rate = kRate,
               const QString& movieFile = QStringLiteral("movie.avi")) {
        writeDisc(m_project, disc, movieFile);
        if (HasFatalFailure()) return;
        QProcessEnvironment extra;
        extra.insert("KORVANE_SOUND_SERVER_RATE", QString::number(rate));
        if (disc == Disc::MovieNeverAnswers) {
            // A registry of the program's own, which the plug-in joins without changing the one
            // the other cases' programs read.
            extra.insert("GST_PLUGIN_PATH", QStringLiteral(KORVANE_HELD_MEDIA_PLUGIN_DIR));
            extra.insert("GST_REGISTRY", m_folder.file("registry.bin"));
        }
        launch(server, extra);
    }

    // Starts the program on the disc written, with the variables of `extra` besides the
    // environment's, beside a server as `server` asks, and waits for its page.
    void launch(Server server, const QProcessEnvironment& extra = {}) {
        m_run.serverPid = 0;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program chooses its sound sinks itself, as it does for a user.
        environment.remove("GST_PLUGIN_FEATURE_RANK");
        environment.insert(extra);
        m_run.recording = m_folder.file("recording.raw");
        m_run.program.setWorkingDirectory(m_project.folder());
        m_run.program.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString runtime = m_project.folder() + "/korvane";
        if (server == Server::NeverAnswers) {
            // A socket that takes connections and never answers one.
            m_silentServer = std::make_unique<LocalSocketServer>(m_folder.file("never/native"));
            ASSERT_TRUE(m_silentServer->ok());
            environment.insert("PULSE_SERVER", "unix:" + m_folder.file("never/native"));
            environment.insert("XDG_RUNTIME_DIR", m_folder.path());
            m_run.program.setProcessEnvironment(environment);
            m_run.program.start(runtime, {});
        } else if (server == Server::JackOnly || server == Server::JackStopped) {
            if (server == Server::JackStopped) environment.insert("KORVANE_SOUND_SERVER_HELD", "1");
            m_run.program.setProcessEnvironment(environment);
            m_run.program.start(kJackRunner, {m_run.recording, runtime});
        } else {
            if (server == Server::AnswersLater)
                environment.insert("KORVANE_SOUND_SERVER_HELD", "1");
            if (server == Server::StartsLater)
                environment.insert("KORVANE_SOUND_SERVER_LATER", "1");
            m_run.program.setProcessEnvironment(environment);
            m_run.program.start(kRunner, {kServerFolder, m_run.recording, runtime});
        }
        ASSERT_TRUE(m_run.program.waitForStarted(30000));
        m_run.window =
            waitProgramWindow(m_run.program.processId(), "Sound server test", kEventWaitMs);
        ASSERT_FALSE(m_run.window.isEmpty()) << "the page never showed";
        if (server != Server::NeverAnswers && server != Server::StartsLater) waitServer();
    }

    // Waits for the server's process id.
    void waitServer() {
        QFile pid(m_run.recording + ".pid");
        ASSERT_TRUE(waitUntil([&] { return pid.exists() && pid.size() > 0; }));
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        m_run.serverPid = pid.readAll().trimmed().toLongLong();
        ASSERT_GT(m_run.serverPid, 0);
    }

    // The program's own process id, as its window has it.
    qint64 programId() {
        QProcess ask;
        ask.start(desktopTool("xdotool"), {"getwindowpid", m_run.window});
        if (!ask.waitForFinished(kEventWaitMs)) return 0;
        return ask.readAllStandardOutput().trimmed().toLongLong();
    }

    QImage said() {
        return QGuiApplication::primaryScreen()
            ->grabWindow(m_run.window.toULongLong(), kSaidLabel.x(), kSaidLabel.y(),
                         kSaidLabel.width(), kSaidLabel.height())
            .toImage();
    }

    // Plays the flash-and-beep movie and watches it, and interrupts its play at kInterruptAtMs of
    // the watch: the beeps after their flashes once the interruption is over are where they were
    // before it.
    void beepsStayWithTheirFlashesAcross(const char* what,
                                         const std::function<void(pid_t program)>& interrupt);
    // Stops the program for kHeldBackMs, as a busy machine holds it back.
    static void holdBack(pid_t program) {
        ::kill(program, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(kHeldBackMs));
        ::kill(program, SIGCONT);
    }

    // The page shows, "Said" empty on the page's white, before the first click.
    void waitForThePage() {
        ASSERT_TRUE(waitUntil([&] {
            const QImage shown = said().convertToFormat(QImage::Format_RGB32);
            if (shown.isNull()) return false;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if ((shown.pixel(x, y) & 0xffffffu) != 0xffffffu) return false;
            return true;
        })) << "the page never showed its labels";
    }

    // A click on a label that shows its word in "Said": the page shows it within the bound.
    void clickAnswered(QPoint at) {
        const QImage before = said();
        QElapsedTimer since;
        since.start();
        ASSERT_TRUE(clickIn(m_run.window, at));
        const bool answered = waitUntil([&] { return said() != before; });
        const qint64 took = since.elapsed();
        ASSERT_TRUE(answered) << "the click at " << at.x() << "," << at.y() << " was not answered";
        EXPECT_LT(took, kClickBoundMs) << "the click at " << at.x() << "," << at.y()
                                       << " was answered after " << took << " ms";
    }

    void heard(qint64 from, int samples, const char* what) {
        EXPECT_TRUE(waitUntil([&] { return loudSince(m_run.recording, from) >= samples; }))
            << what << " did not reach the server (" << loudSince(m_run.recording, from)
            << " loud samples of " << (recorded(m_run.recording) - from) / 2 << ")";
    }

    // The sound heard from byte `from` on has the tones' pitch.
    void heardAtPitch(qint64 from, const char* what) {
        const qint64 start = firstLoud(m_run.recording, from);
        ASSERT_GE(start, 0) << what << " was not heard";
        const qint64 read = start + qint64(kPitchReadMs) * kRate / 1000 * 2;
        ASSERT_TRUE(waitUntil([&] { return recorded(m_run.recording) >= read; }));
        const double heard = pitch(m_run.recording, start);
        EXPECT_NEAR(heard, kTonePitch, kTonePitch * kPitchTolerance)
            << what << " was heard at " << heard << " Hz";
    }

    // Does `act` half a block after the server wrote a block of the clicks' recording, and gives
    // how many blocks after that block the sound that follows began: 0 where it reached the server
    // within about half a block of `act`. A sound not heard counts as the most late.
    int blocksLate(const std::function<void()>& act, const char* what) {
        const qint64 before = recorded(m_run.recording);
        qint64 written = -1;
        QElapsedTimer since;
        EXPECT_TRUE(waitUntil([&] {
            if (written < 0) {
                const qint64 now = recorded(m_run.recording);
                if (now == before) return false;
                written = now;
                since.start();
            }
            return since.elapsed() >= kClickBlockMs / 2;
        })) << "the server wrote no more of its output";
        act();
        qint64 sound = -1;
        EXPECT_TRUE(waitUntil([&] {
            sound = written < 0 ? -1 : firstLoud(m_run.recording, written);
            return sound >= 0;
        })) << what
            << " was not heard";
        return sound < 0 ? std::numeric_limits<int>::max()
                         : int((sound - written) / kClickBlockBytes);
    }

    // Clicks `at` and waits until a sound is heard after the click: the byte of the recording
    // where it begins.
    qint64 clickAndHear(QPoint at, const char* what) {
        const qint64 before = recorded(m_run.recording);
        EXPECT_TRUE(clickIn(m_run.window, at));
        qint64 begin = -1;
        const bool heard = waitUntil([&] {
            begin = firstLoud(m_run.recording, before);
            return begin >= 0;
        });
        if (!heard) ADD_FAILURE() << what << " was not heard";
        return begin;
    }

    // Alt+F4 through the window manager ends the program within the bound.
    void endsOnAltF4() {
        EXPECT_TRUE(pressAltF4(m_run.window));
        QElapsedTimer since;
        since.start();
        const bool ended = m_run.program.waitForFinished(60000);
        const qint64 took = since.elapsed();
        ASSERT_TRUE(ended) << "the program did not end on Alt+F4";
        EXPECT_LT(took, kExitBoundMs) << "the program lived on " << took << " ms after Alt+F4";
        EXPECT_EQ(m_run.program.exitStatus(), QProcess::NormalExit);
    }

    TempFolder m_folder;
    PageProject m_project;
    std::unique_ptr<LocalSocketServer> m_silentServer;
    ProgramRun m_run;
};

} // namespace

TEST(SoundServerUnderWindowManager, RunsTheProgramCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    if (QProcess::execute(kRunner,
                          {kServerFolder, QDir::tempPath() + "/korvane-probe.raw", "true"}) == 77)
        GTEST_SKIP() << "no mount namespace can be made here for a sound server of the test's own";
    runUnderWindowManager(
        "SoundServerWithManager.*:Servers/SoundServerThatNeverAnswersWithManager.*");
}

// A desktop whose only sound system is a JACK server: the outputs play into its playback ports as
// into a sound card's. The music and each click are heard at their pitch, and every click is
// answered within the bound while its output opens a JACK client, also once the server stopped
// answering; the program then still ends on Alt+F4.
class JackOnlyDesktopWithManager : public SoundServerWithManager {};

TEST(JackOnlyDesktopUnderWindowManager, RunsTheProgramCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    TempFolder probe;
    if (QProcess::execute(kJackRunner, {probe.file("probe.raw"), "true"}) == 77)
        GTEST_SKIP() << "no mount namespace can be made here for a JACK server of the test's own";
    runUnderWindowManager("JackOnlyDesktopWithManager.*:JackServers/*");
}

TEST_F(JackOnlyDesktopWithManager, HearsTheMusicAndTheClicksAndAnswersEveryClick) {
    start(Server::JackOnly);
    if (HasFatalFailure()) return;
    heard(0, kRate, "the background music");
    heardAtPitch(0, "the background music");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(clickIn(m_run.window, kStopMusicLabel));
    for (const QPoint at : {kClickLabel, kAgainLabel}) {
        const qint64 silence = waitSilence(m_run.recording);
        ASSERT_GE(silence, 0) << "the sound before the click at " << at.x() << "," << at.y()
                              << " did not stop";
        clickAnswered(at);
        if (HasFatalFailure()) return;
        heard(silence, kRate / 10, "the click sound");
        heardAtPitch(silence, "the click sound");
        if (HasFatalFailure()) return;
    }
    // The server stops answering (SIGSTOP): each click's output waits on it, and the window not.
    ASSERT_EQ(::kill(pid_t(m_run.serverPid), SIGSTOP), 0);
    for (const QPoint at : {kClickLabel, kAgainLabel, kClickLabel}) {
        clickAnswered(at);
        if (HasFatalFailure()) return;
    }
    endsOnAltF4();
}

// The server records at kMovieSoundRate, so that its blocks are short (21 ms), as a desktop's
// are: its blocks of 256 ms at kRate left a silence of 90 ms in the music in about one run in ten
// on a busy machine, and in GStreamer's own player too.
TEST_F(SoundServerWithManager, AWorkingServerHearsTheMusicTheClickAndTheMovie) {
    constexpr int rate = kMovieSoundRate;
    start(Server::Works, Disc::Sound, rate);
    if (HasFatalFailure()) return;
    heard(0, rate, "the background music");
    // The music goes on without a gap: sound that came late to the server's stream would leave a
    // silence inside the tone, and the sound after it late.
    const qint64 music = firstLoud(m_run.recording, 0);
    ASSERT_GE(music, 0);
    const qint64 read = music + qint64(kMusicReadMs) * rate / 1000 * 2;
    ASSERT_TRUE(waitUntil([&] { return recorded(m_run.recording) >= read; }));
    const Silence gap = longestSilence(m_run.recording, music, read, rate);
    EXPECT_LE(gap.ms, kLongestGapMs) << "the music had a silence of " << gap.ms << " ms at "
                                     << gap.atMs << " ms of its first " << kMusicReadMs << " ms";
    ASSERT_TRUE(clickIn(m_run.window, kStopMusicLabel));
    qint64 silence = waitSilence(m_run.recording, rate);
    ASSERT_GE(silence, 0) << "the music did not stop";
    ASSERT_TRUE(clickIn(m_run.window, kClickLabel));
    heard(silence, rate / 10, "the click sound");
    silence = waitSilence(m_run.recording, rate);
    ASSERT_GE(silence, 0);
    ASSERT_TRUE(clickIn(m_run.window, kMovieLabel));
    EXPECT_TRUE(moviePlays(m_run.window)) << "the movie's pictures did not change";
    heard(silence, 2 * rate, "the movie's sound");
    endsOnAltF4();
}

TEST_F(SoundServerWithManager, AServerThatAnswersLateIsHeardFromThenOn) {
    start(Server::AnswersLater);
    if (HasFatalFailure()) return;
    // The server takes the music's connection and says nothing: the page still plays its movie.
    ASSERT_TRUE(clickIn(m_run.window, kClickLabel));
    ASSERT_TRUE(clickIn(m_run.window, kMovieLabel));
    EXPECT_TRUE(moviePlays(m_run.window)) << "the movie's pictures did not change";
    const qint64 before = recorded(m_run.recording);
    ASSERT_EQ(::kill(pid_t(m_run.serverPid), SIGCONT), 0);
    heard(before, kRate, "the sound after the server answered");
    endsOnAltF4();
}

// A server that starts only after the music did: the music's output fails without it and is tried
// again each second while the music plays, so the music is heard soon after the server starts.
TEST_F(SoundServerWithManager, AServerStartedLaterIsHeardFromThen) {
    start(Server::StartsLater);
    if (HasFatalFailure()) return;
    const qint64 pid = programId();
    ASSERT_GT(pid, 0);
    // The music plays where nothing hears it: its output failed.
    ASSERT_TRUE(waitUntil([&] { return LoadedLibraries::containsIn(pid, kSoundModule); }));
    ASSERT_TRUE(waitUntil([&] { return openFiles(pid).contains("music.wav"); }));
    // The server starts some seconds after the music.
    QElapsedTimer playing;
    playing.start();
    ASSERT_TRUE(waitUntil([&] { return playing.elapsed() >= kServerLaterMs; }));
    QFile(m_run.recording + ".start").open(QIODevice::WriteOnly);
    waitServer();
    if (HasFatalFailure()) return;
    // The music (20 s) is heard long before it would start again.
    EXPECT_TRUE(
        waitUntil([&] { return loudSince(m_run.recording, 0) >= kRate / 2; }, kHeardLaterBoundMs))
        << "the music was not heard within " << kHeardLaterBoundMs << " ms of the server's start";
    endsOnAltF4();
}

// Where the server takes the connection and never answers, whether a socket that only listens or
// a real server stopped (SIGSTOP) before the program started (a PulseAudio server, or a JACK server
// on a desktop that has no other sound system), each click is answered within
// the bound, the movie plays and the program ends on Alt+F4.
class SoundServerThatNeverAnswersWithManager : public SoundServerWithManager,
                                               public ::testing::WithParamInterface<Server> {};

TEST_P(SoundServerThatNeverAnswersWithManager, HoldsNothing) {
    start(GetParam());
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(waitForThePage());
    for (const QPoint at : {kClickLabel, kAgainLabel, kMovieLabel}) {
        clickAnswered(at);
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(moviePlays(m_run.window)) << "the movie's pictures did not change";
    EXPECT_TRUE(LoadedLibraries::containsIn(programId(), kSoundModule));
    clickAnswered(kClickLabel);
    if (HasFatalFailure()) return;
    endsOnAltF4();
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundServerThatNeverAnswersWithManager,
                         ::testing::Values(Server::NeverAnswers, Server::AnswersLater),
                         [](const ::testing::TestParamInfo<Server>& info) {
                             return info.param == Server::NeverAnswers ? "ASocketThatOnlyListens"
                                                                       : "AStoppedRealServer";
                         });
INSTANTIATE_TEST_SUITE_P(JackServers, SoundServerThatNeverAnswersWithManager,
                         ::testing::Values(Server::JackStopped),
                         [](const ::testing::TestParamInfo<Server>&) {
                             return "AStoppedJackServer";
                         });

// A disc that plays no sound never loads the sound system: neither the runtime's sound module
// nor GStreamer is mapped after its page showed and a label was clicked.
TEST_F(SoundServerWithManager, ADiscWithoutSoundLoadsNoSoundLibrary) {
    start(Server::NeverAnswers, Disc::Silent);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(clickIn(m_run.window, kClickLabel));
    ASSERT_TRUE(clickIn(m_run.window, kStopMusicLabel));
    const qint64 pid = m_run.program.processId();
    EXPECT_FALSE(LoadedLibraries::containsIn(pid, kSoundModule));
    EXPECT_FALSE(LoadedLibraries::containsIn(pid, QStringLiteral("libgstreamer-1.0")));
    endsOnAltF4();
}

TEST_F(SoundServerWithManager, AServerStoppedWhileTheMusicPlaysHoldsNothing) {
    start(Server::StopsWhilePlaying);
    if (HasFatalFailure()) return;
    heard(0, kRate, "the background music");
    ASSERT_EQ(::kill(pid_t(m_run.serverPid), SIGSTOP), 0);
    ASSERT_TRUE(clickIn(m_run.window, kClickLabel));
    ASSERT_TRUE(clickIn(m_run.window, kMovieLabel));
    EXPECT_TRUE(moviePlays(m_run.window)) << "the movie's pictures did not change";
    ASSERT_TRUE(clickIn(m_run.window, kClickLabel));
    endsOnAltF4();
}

// Where nothing is heard the players keep the time of what they play: the music goes on from
// file to file and starts again after the last, and a movie of sound alone ends when its length
// has played, with the page's actions for its end (here: the program ends).
TEST_F(SoundServerWithManager, WhereNothingIsHeardTheMusicAndTheMovieTakeTheirTime) {
    start(Server::NeverAnswers, Disc::ShortSounds);
    if (HasFatalFailure()) return;
    const qint64 pid = m_run.program.processId();
    QStringList played;
    const QStringList twice = kShortMusic + QStringList{kShortMusic.first()};
    // From the second file's start to the first's again the second and the third play whole.
    QElapsedTimer sinceSecond;
    EXPECT_TRUE(waitUntil([&] {
        for (const QString& name : openFiles(pid)) {
            if (!kShortMusic.contains(name) || (!played.isEmpty() && played.last() == name))
                continue;
            played << name;
            if (played.size() == 2) sinceSecond.start();
        }
        return played.size() >= twice.size();
    })) << "the music stood still";
    EXPECT_EQ(played.mid(0, twice.size()), twice);
    // A load can only make the files last longer. The second file may be seen late, by as much
    // as the test waited for the processor: half their length is the bound, which a player that
    // let go of the clock (it plays a file in a few milliseconds) stays far below.
    if (sinceSecond.isValid()) {
        EXPECT_GE(sinceSecond.elapsed(), 1000) << "the music did not take its time";
    }
    QElapsedTimer sinceClick;
    sinceClick.start();
    ASSERT_TRUE(clickIn(m_run.window, kMovieLabel));
    EXPECT_TRUE(m_run.program.waitForFinished(kEventWaitMs))
        << "the movie of sound alone never ended";
    EXPECT_GE(sinceClick.elapsed(), 1900) << "the movie did not take its time";
    EXPECT_EQ(m_run.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_run.program.exitCode(), 0);
}

// A movie's sound is heard whole: from its first moment without a break, and across a pause and
// a go-on with none of it lost and none of it heard twice.
TEST_F(SoundServerWithManager, AMoviesSoundIsWholeFromItsStartAndAcrossAPause) {
    start(Server::Works, Disc::Movie, kMovieSoundRate);
    if (HasFatalFailure()) return;
    const auto bytesOf = [](int ms) { return qint64(ms) * kMovieSoundRate / 1000 * 2; };
    const qint64 begin = clickAndHear(kMovieLabel, "the movie's sound");
    if (begin < 0) return;
    ASSERT_TRUE(waitUntil([&] { return recorded(m_run.recording) >= begin + bytesOf(2000); }));
    const Silence start =
        longestSilence(m_run.recording, begin, begin + bytesOf(2000), kMovieSoundRate);
    EXPECT_LE(start.ms, kLongestGapMs) << "the movie's sound had a silence of " << start.ms
                                       << " ms at " << start.atMs << " ms of its start";

    ASSERT_TRUE(clickIn(m_run.window, kClickLabel)); // "Pause"
    ASSERT_GE(waitSilence(m_run.recording, kMovieSoundRate), 0)
        << "the movie's sound went on after its pause";
    const qint64 paused = recorded(m_run.recording);
    ASSERT_TRUE(clickIn(m_run.window, kStopMusicLabel)); // "Play"
    ASSERT_TRUE(waitUntil([&] { return firstLoud(m_run.recording, paused) >= 0; }))
        << "the movie's sound did not go on";
    const qint64 end = waitSilence(m_run.recording, kMovieSoundRate);
    ASSERT_GE(end, 0) << "the movie's sound did not end";
    const Silence goneOn =
        longestSilence(m_run.recording, firstLoud(m_run.recording, paused), end, kMovieSoundRate);
    EXPECT_LE(goneOn.ms, kLongestGapMs) << "the movie's sound had a silence of " << goneOn.ms
                                        << " ms at " << goneOn.atMs << " ms of its going on";

    double heardMs = 0;
    for (const Stretch& stretch : soundStretches(m_run.recording, begin, end, kMovieSoundRate))
        heardMs += stretch.toMs - stretch.fromMs;
    EXPECT_GE(heardMs, kMovieMs - kSoundLostToleranceMs)
        << "of the movie's " << kMovieMs << " ms of sound " << heardMs << " ms were heard";
    EXPECT_LE(heardMs, kMovieMs + kSoundTwiceToleranceMs)
        << "of the movie's " << kMovieMs << " ms of sound " << heardMs << " ms were heard";
}

// A sound is heard from its first sample to its last without a break where its rate is not the
// server's: the music, a file of kOddRate samples a second, from its start to its end, and then a
// movie whose track has that rate. The server records at kMovieSoundRate, so that its blocks are
// short.
TEST_F(SoundServerWithManager, SoundsOfAnotherRateAreHeardFromTheirFirstSampleToTheirLast) {
    start(Server::Works, Disc::OddRate, kMovieSoundRate);
    if (HasFatalFailure()) return;
    const auto bytesOf = [](double ms) { return qint64(ms * kMovieSoundRate / 1000) * 2; };
    const auto heardAsOne = [&](qint64 begin, double ms, const char* what) {
        // Read up to just past the sound's end: the music starts again only after a while.
        const qint64 read = begin + bytesOf(ms + kSoundLostToleranceMs);
        ASSERT_TRUE(waitUntil([&] { return recorded(m_run.recording) >= read; }));
        const std::vector<Stretch> stretches =
            soundStretches(m_run.recording, begin, read, kMovieSoundRate);
        std::string text;
        for (const Stretch& stretch : stretches)
            text += " " + std::to_string(stretch.fromMs) + "-" + std::to_string(stretch.toMs);
        ASSERT_EQ(stretches.size(), 1u) << what << " was heard in pieces (ms):" << text;
        EXPECT_NEAR(stretches[0].toMs - stretches[0].fromMs, ms, kSoundLostToleranceMs)
            << what << " of " << ms << " ms was heard for (ms):" << text;
    };
    ASSERT_TRUE(waitUntil([&] { return firstLoud(m_run.recording, 0) >= 0; }))
        << "the background music was not heard";
    heardAsOne(firstLoud(m_run.recording, 0), kOddRateMusicMs, "the background music");
    ASSERT_TRUE(clickIn(m_run.window, kStopMusicLabel));
    ASSERT_GE(waitSilence(m_run.recording, kMovieSoundRate), 0) << "the music did not stop";
    const qint64 movie = clickAndHear(kMovieLabel, "the movie's sound");
    if (movie < 0) return;
    heardAsOne(movie, kMovieMs, "the movie's sound");
}

// Media players that wait for Play hold no stream of the server: a page may hold many. Of three
// players of the page that loaded their movie, the one that plays holds the only output.
TEST_F(SoundServerWithManager, OnlyAPlayerThatPlaysHoldsAnOutput) {
    start(Server::Works, Disc::WaitingPlayers);
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(waitForThePage());
    const qint64 begin = clickAndHear(kMovieLabel, "the first player's sound");
    if (begin < 0) return;
    // A second of its sound: the players that wait loaded the same movie long before.
    ASSERT_TRUE(waitUntil([&] { return loudSince(m_run.recording, begin) >= kRate; }))
        << "the first player's sound stopped";
    // Each output streams its sound on a thread of its own. One that a busy machine held back
    // until its server ran dry is given up for another, and its thread ends a moment later.
    EXPECT_TRUE(waitUntil([&] { return threadsNamedNow(kOutputThreadName, programId()) == 1; }))
        << threadsNamedNow(kOutputThreadName, programId()) << " outputs stream";
}

// A movie's sound is heard from its first sample to its last, without a break, when it plays
// through; and a seek back while it plays leaves no silence beyond what GStreamer's own player
// leaves. The server records at kMovieSoundRate, so that its blocks are short.
TEST_F(SoundServerWithManager, AMoviesSoundIsWholeFromItsFirstSampleAndAcrossASeek) {
    start(Server::Works, Disc::Movie, kMovieSoundRate);
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(waitForThePage());
    const auto heardMs = [&](qint64 from, qint64 to) {
        double heard = 0;
        for (const Stretch& stretch : soundStretches(m_run.recording, from, to, kMovieSoundRate))
            heard += stretch.toMs - stretch.fromMs;
        return heard;
    };
    qint64 begin = clickAndHear(kMovieLabel, "the movie's sound");
    if (begin < 0) return;
    qint64 end = waitSilence(m_run.recording, kMovieSoundRate);
    ASSERT_GE(end, 0) << "the movie's sound did not end";
    const double whole = heardMs(begin, end);
    EXPECT_NEAR(whole, kMovieMs, kSoundLostToleranceMs)
        << "of the movie's " << kMovieMs << " ms of sound " << whole << " ms were heard";
    const Silence played = longestSilence(m_run.recording, begin, end, kMovieSoundRate);
    EXPECT_LE(played.ms, kLongestGapMs)
        << "the movie's sound had a silence of " << played.ms << " ms at " << played.atMs << " ms";

    begin = clickAndHear(kMovieLabel, "the movie's sound, played again,");
    if (begin < 0) return;
    ASSERT_TRUE(waitUntil([&] {
        return recorded(m_run.recording) >=
               begin + qint64(kSeekAfterMs) * kMovieSoundRate / 1000 * 2;
    }));
    ASSERT_TRUE(clickIn(m_run.window, kAgainLabel)); // "Back", 2 s
    end = waitSilence(m_run.recording, kMovieSoundRate);
    ASSERT_GE(end, 0) << "the movie's sound did not end";
    // The seek goes back 2 s from where the player last read its place (every 250 ms).
    const double sought = heardMs(begin, end);
    EXPECT_GE(sought, kMovieMs + 1500) << "the seek back was not heard: " << sought << " ms";
    const Silence seek = longestSilence(m_run.recording, begin, end, kMovieSoundRate);
    EXPECT_LE(seek.ms, kSeekSilenceMs)
        << "the movie's sound had a silence of " << seek.ms << " ms at " << seek.atMs
        << " ms, its seek at " << kSeekAfterMs << " ms";
}

namespace {

// The beeps of a flash-and-beep movie's play that a watch saw, each after its flash, in
// milliseconds, as a text.
std::string beepsAfterFlashesText(const std::vector<double>& lags) {
    std::string text;
    for (const double lag : lags)
        text += " " + std::to_string(std::lround(lag));
    return text;
}

double middleOf(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double spreadOf(const std::vector<double>& values) {
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    return *most - *least;
}

// GStreamer's own player, with its own picture and sound sinks, plays `movie` beside a server of
// its own that records into `recording`: how long after each of its flashes it had the beep heard.
// It plays as it starts, and its window shows the movie's first picture as it does.
std::vector<double> referenceBeepsAfterFlashes(const QString& movie, const QString& recording) {
    const QString gstreamer = QStandardPaths::findExecutable("gst-launch-1.0");
    EXPECT_FALSE(gstreamer.isEmpty()) << "gst-launch-1.0 is missing: run scripts/setup";
    if (gstreamer.isEmpty()) return {};
    QProcess reference;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("GST_PLUGIN_FEATURE_RANK");
    environment.insert("KORVANE_SOUND_SERVER_RATE", QString::number(kLipSyncRate));
    reference.setProcessEnvironment(environment);
    reference.setProcessChannelMode(QProcess::ForwardedChannels);
    reference.start(kRunner,
                    {kServerFolder, recording, gstreamer, "-q", "playbin",
                     "uri=" + QUrl::fromLocalFile(movie).toString(), "video-sink=ximagesink"});
    EXPECT_TRUE(reference.waitForStarted(30000));
    const QString window = waitProgramWindow(reference.processId(), "gst-launch-1.0", kEventWaitMs);
    EXPECT_FALSE(window.isEmpty()) << "GStreamer's own player never showed the movie";
    std::vector<double> lags;
    if (!window.isEmpty()) {
        FlashAndBeepWatch watch(window, QPoint(80, 60), recording, kLipSyncRate);
        watch.watch(kLipSyncWatchMs);
        lags = watch.beepsAfterFlashes();
    }
    reference.kill();
    reference.waitForFinished(10000);
    return lags;
}

} // namespace

// A movie's picture and sound meet as they do in GStreamer's own player: the beeps of a movie of
// flashes and beeps are heard at one time after their flashes show on the screen, within
// kLipSyncSpreadMs of one another, for the whole movie, and within kLipSyncBoundMs of where that
// player has them, for each coding of the player's table (kLipSyncMovies). Both play beside a
// server of their own that records at kLipSyncRate, and are watched alike, so that what the watch
// cannot know (how long after the server took a block of sound it is heard) is the same for both.
// The movie's first second is dark and silent: both players show its first picture as soon as it is
// ready, before it plays, which no sound goes with. A busy machine can hold back a picture of
// either player now and then, so kLipSyncRounds plays of each are read, and the middle of those is
// held to the bounds: the middle play's spread, and the middle of the plays' beeps against the
// middle of the reference's.
class MovieLipSyncWithManager : public SoundServerWithManager,
                                public ::testing::WithParamInterface<LipSyncMovie> {};

TEST_P(MovieLipSyncWithManager, TheBeepsAreHeardAsTheFlashesShow) {
    const LipSyncMovie& coding = GetParam();
    start(Server::Works, Disc::FlashAndBeep, kLipSyncRate, coding.file);
    if (HasFatalFailure()) return;
    const QString movie = m_project.folder() + "/Data/" + coding.file;
    if (!coding.muxer.isEmpty()) {
        ASSERT_TRUE(transcodeMovie(m_project.folder() + "/Data/movie.avi", movie, coding.pictures,
                                   coding.sound, coding.muxer))
            << coding.file.toStdString() << " could not be made: run scripts/setup";
    }
    ASSERT_NO_FATAL_FAILURE(waitForThePage());
    const QPoint movieMiddle(kMovieLeft + kMovieWidth / 2, kMovieTop + kMovieHeight / 2);
    std::string plays;
    std::vector<double> middles, spreads, referenceMiddles;
    // Each player plays until kLipSyncRounds of its plays were read: a busy machine can answer
    // the watch's reads of the screen so slowly that it times too few flashes of a play, which
    // then tells nothing, whatever its beeps.
    for (int play = 1; play <= kLipSyncMostPlays && (middles.size() < kLipSyncRounds ||
                                                     referenceMiddles.size() < kLipSyncRounds);
         ++play) {
        plays += "\n  play " + std::to_string(play) + ":";
        if (middles.size() < kLipSyncRounds) {
            FlashAndBeepWatch watch(m_run.window, movieMiddle, m_run.recording, kLipSyncRate);
            ASSERT_TRUE(clickIn(m_run.window, kMovieLabel));
            watch.watch(kLipSyncWatchMs);
            const std::vector<double> lags = watch.beepsAfterFlashes();
            plays += " the program's" + beepsAfterFlashesText(lags) + " of " +
                     std::to_string(watch.flashes()) + " flashes;";
            if (lags.size() >= kLipSyncFlashes) {
                middles.push_back(middleOf(lags));
                spreads.push_back(spreadOf(lags));
            }
        }
        if (referenceMiddles.size() < kLipSyncRounds) {
            TempFolder referenceFolder;
            const std::vector<double> reference =
                referenceBeepsAfterFlashes(movie, referenceFolder.file("recording.raw"));
            if (HasFailure()) return;
            plays += " GStreamer's own player's" + beepsAfterFlashesText(reference);
            if (reference.size() >= kLipSyncFlashes)
                referenceMiddles.push_back(middleOf(reference));
        }
    }
    ASSERT_EQ(middles.size(), kLipSyncRounds) << "too few beeps were read:" << plays;
    ASSERT_EQ(referenceMiddles.size(), kLipSyncRounds) << "too few beeps were read:" << plays;
    // The figures of every run, for those who compare builds.
    std::cout << "the beeps after the flashes (ms):" << plays << std::endl;
    EXPECT_LE(middleOf(spreads), kLipSyncSpreadMs)
        << "the movie's beeps were not heard at one time after its flashes showed; the beeps "
        << "after the flashes (ms):" << plays;
    EXPECT_LE(std::abs(middleOf(middles) - middleOf(referenceMiddles)), kLipSyncBoundMs)
        << "the movie's beeps were not heard where GStreamer's own player has them; the beeps "
        << "after the flashes (ms):" << plays;
}

INSTANTIATE_TEST_SUITE_P(Movies, MovieLipSyncWithManager, ::testing::ValuesIn(kLipSyncMovies),
                         lipSyncMovieName);

void SoundServerWithManager::beepsStayWithTheirFlashesAcross(
    const char* what, const std::function<void(pid_t program)>& interrupt) {
    start(Server::Works, Disc::FlashAndBeep, kLipSyncRate);
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(waitForThePage());
    const auto program = pid_t(programId());
    ASSERT_GT(program, 0);
    // The movie plays until the beeps of one play were read: a busy machine can answer the
    // watch's reads of the screen so slowly that it times too few flashes of a play, which then
    // tells nothing, whatever its beeps.
    std::string plays;
    bool read = false;
    for (int play = 1; play <= kInterruptedMostPlays && !read && !HasFailure(); ++play) {
        FlashAndBeepWatch watch(m_run.window,
                                QPoint(kMovieLeft + kMovieWidth / 2, kMovieTop + kMovieHeight / 2),
                                m_run.recording, kLipSyncRate);
        ASSERT_TRUE(clickIn(m_run.window, kMovieLabel));
        watch.watch(kLipSyncWatchMs, kInterruptAtMs, [&] { interrupt(program); });
        const std::vector<double> before = watch.beepsAfterFlashes(0, kInterruptAtMs);
        const std::vector<double> after = watch.beepsAfterFlashes(watch.actedUntilMs());
        plays += "\n  play " + std::to_string(play) + ":" + beepsAfterFlashesText(before) +
                 " before " + what + "," + beepsAfterFlashesText(after) + " after it";
        read = before.size() >= kInterruptedFlashes && after.size() >= kInterruptedFlashes;
        if (read) {
            EXPECT_LE(std::abs(middleOf(after) - middleOf(before)), kLipSyncSpreadMs)
                << "the beeps moved against their flashes; the beeps after the flashes (ms):"
                << plays;
        }
    }
    EXPECT_TRUE(read) << "too few beeps were read; the beeps after the flashes (ms):" << plays;
    // The figures of every run, for those who compare builds.
    std::cout << "the beeps after the flashes (ms):" << plays << std::endl;
}

// A movie's beeps stay with their flashes after a busy machine held the program back for longer
// than its server holds sound: its server runs dry meanwhile, and the beeps after that are heard
// where they were after their flashes before it, as GStreamer's own player has them.
TEST_F(SoundServerWithManager, AMoviesBeepsStayWithTheirFlashesAfterTheProgramWasHeldBack) {
    beepsStayWithTheirFlashesAcross("the stop", [](pid_t program) { holdBack(program); });
}

// ... and after the user paused the movie and played it on.
TEST_F(SoundServerWithManager, AMoviesBeepsStayWithTheirFlashesAfterAPause) {
    beepsStayWithTheirFlashesAcross("the pause", [&](pid_t) {
        ASSERT_TRUE(clickIn(m_run.window, kClickLabel)); // "Pause"
        std::this_thread::sleep_for(std::chrono::milliseconds(kPausedMs));
        ASSERT_TRUE(clickIn(m_run.window, kStopMusicLabel)); // "Play"
    });
}

// ... and after the user sought back while it played.
TEST_F(SoundServerWithManager, AMoviesBeepsStayWithTheirFlashesAfterASeek) {
    beepsStayWithTheirFlashesAcross("the seek", [&](pid_t) {
        ASSERT_TRUE(clickIn(m_run.window, kAgainLabel)); // "Back", 2 s
    });
}

// ... and after a busy machine held the program back once the user had sought back: the sound
// sought is placed where its server plays, and the server runs dry while the program is held.
TEST_F(SoundServerWithManager, AMoviesBeepsStayWithTheirFlashesWhenHeldBackAfterASeek) {
    beepsStayWithTheirFlashesAcross("the seek and the stop", [&](pid_t program) {
        const QImage before = said();
        ASSERT_TRUE(clickIn(m_run.window, kAgainLabel)); // "Back", 2 s
        ASSERT_TRUE(waitUntil([&] { return said() != before; })) << "the click was not answered";
        // The sound sought plays once the server has played on for a while after the answer.
        const qint64 answered = recorded(m_run.recording);
        const qint64 playedOn = qint64(kSeekPlaysOnMs) * kLipSyncRate / 1000 * 2;
        ASSERT_TRUE(waitUntil([&] { return recorded(m_run.recording) >= answered + playedOn; }))
            << "the server stopped playing after the seek";
        holdBack(program);
    });
}

// Each coding's case under a window manager of its own, beside the others.
class MovieLipSyncUnderWindowManager : public ::testing::TestWithParam<LipSyncMovie> {};

TEST_P(MovieLipSyncUnderWindowManager, RunsTheProgramCase) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    if (QProcess::execute(kRunner,
                          {kServerFolder, QDir::tempPath() + "/korvane-probe.raw", "true"}) == 77)
        GTEST_SKIP() << "no mount namespace can be made here for a sound server of the test's own";
    runUnderWindowManager("Movies/MovieLipSyncWithManager.TheBeepsAreHeardAsTheFlashesShow/" +
                          QString::fromStdString(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Movies, MovieLipSyncUnderWindowManager,
                         ::testing::ValuesIn(kLipSyncMovies), lipSyncMovieName);

// The background music's files follow each other: each file's sound begins after the one before
// has ended, not over it, and soon after it. Each file is a tone of its own pitch, as loud as the
// others: where two were heard at once the sound beats up to twice as loud.
TEST_F(SoundServerWithManager, TheMusicsFilesFollowEachOtherWithoutOverlapOrGap) {
    start(Server::Works, Disc::ShortSounds);
    if (HasFatalFailure()) return;
    heard(0, kRate / 2, "the background music");
    const qint64 first = firstLoud(m_run.recording, 0);
    ASSERT_GE(first, 0);
    const qint64 read = first + qint64(kMusicListReadMs) * kRate / 1000 * 2;
    ASSERT_TRUE(waitUntil([&] { return recorded(m_run.recording) >= read; }));
    EXPECT_LE(loudest(m_run.recording, first, read), kOneToneLoudest)
        << "two files of the music were heard at once";
    const std::vector<Stretch> stretches = soundStretches(m_run.recording, first, read);
    for (size_t i = 0; i + 1 < stretches.size(); ++i) {
        const double gap = stretches[i + 1].fromMs - stretches[i].toMs;
        EXPECT_LE(gap, kFileGapMs) << "the music was silent for " << gap << " ms at "
                                   << stretches[i].toMs << " ms between two files";
    }
}

// A movie whose data never comes through holds its pipeline's threads for good: its streaming
// thread never comes back, and opening another movie waits for that thread. The window answers
// every click meanwhile, and the program ends on Alt+F4.
TEST_F(SoundServerWithManager, AMovieWhoseSourceNeverAnswersHoldsNothing) {
    start(Server::Works, Disc::MovieNeverAnswers);
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(waitForThePage());
    clickAnswered(kMovieLabel);
    if (HasFatalFailure()) return;
    // The clicks that follow come once the movie's streaming thread is held: before, the program
    // may still be loading its sound system, and then asks no pipeline anything.
    const qint64 program = programId();
    ASSERT_GT(program, 0);
    ASSERT_TRUE(threadsNamed(kHeldThreadName, true, kEventWaitMs, program))
        << "the movie's streaming thread was never held";
    for (int round = 0; round < 2; ++round) {
        clickAnswered(kAgainLabel);
        if (HasFatalFailure()) return;
        // The movie is opened again: its pipeline's thread waits for the held streaming thread.
        clickAnswered(kMovieLabel);
        if (HasFatalFailure()) return;
    }
    endsOnAltF4();
}

// A click made while the sound system still loads is heard as soon as it has loaded, and once
// however often it was asked for meanwhile; the clicks after it are heard as they come. The
// program's sound module is the held one (tests/support/modules/HeldSoundModule.cpp): its load
// waits until the case lets it go and then opens the real module, as GStreamer's start and its
// scan of the plug-ins hold the load on a busy machine or one where no GStreamer program ran
// before (4 to 15 s on a busy machine). The window answers each click while the load waits.
// The sounds are counted in blocks of the server's output: the held click's from the moment the
// load had ended, the later ones' from their clicks, each made half a block after a block was
// written.
TEST_F(SoundServerWithManager, TheFirstClickIsHeardAsSoonAsTheLaterOnes) {
    writeDisc(m_project, Disc::ClickSound, QStringLiteral("movie.avi"));
    if (HasFatalFailure()) return;
    const QString module = m_project.folder() + "/libkorvane_sound.so";
    ASSERT_TRUE(QFile::remove(module));
    ASSERT_TRUE(
        placeFile(QStringLiteral(KORVANE_HELD_SOUND_MODULE_DIR "/libkorvane_sound.so"), module));
    const QString told = m_folder.file("load");
    ASSERT_TRUE(QDir().mkpath(told));
    QProcessEnvironment held;
    held.insert("KORVANE_SOUND_SERVER_RATE", QString::number(kClickRate));
    held.insert("KORVANE_HELD_SOUND_LOAD", told);
    held.insert("KORVANE_HELD_SOUND_RELEASE", "on-file");
    held.insert("KORVANE_HELD_SOUND_MODULE",
                QStringLiteral(KORVANE_SOUND_MODULE_DIR "/libkorvane_sound.so"));
    launch(Server::Works, held);
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(waitForThePage());
    // The first page's preparation of the click sound starts the load, which waits.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(told + "/held"); }))
        << "the sound system never started to load";
    for (const QPoint at : {kClickLabel, kAgainLabel}) {
        clickAnswered(at);
        if (HasFatalFailure()) return;
    }
    ASSERT_FALSE(QFile::exists(told + "/loaded"));
    // The load goes on; the recording's size once it has ended.
    qint64 loaded = -1;
    const int afterRelease = blocksLate(
        [&] {
            QFile(told + "/release").open(QIODevice::WriteOnly);
            EXPECT_TRUE(waitUntil([&] { return QFile::exists(told + "/loaded"); }))
                << "the sound system did not load";
            loaded = recorded(m_run.recording);
        },
        "the click made while the sound system loaded");
    if (HasFailure()) return;
    const qint64 heldSound = firstLoud(m_run.recording, loaded);
    ASSERT_GE(heldSound, 0) << "the click made while the sound system loaded was heard before the "
                               "load had ended";
    const int first = int((heldSound - loaded) / kClickBlockBytes);
    ASSERT_GE(waitSilence(m_run.recording, kClickRate), 0) << "the click sound did not end";
    const int heldLoud = loudSince(m_run.recording, heldSound);
    int latest = 0;
    int laterLoud = 0;
    for (int click = 0; click < kLaterClicks; ++click) {
        const QPoint at = click % 2 == 0 ? kAgainLabel : kClickLabel;
        const qint64 from = recorded(m_run.recording);
        latest = std::max(
            latest, blocksLate([&] { EXPECT_TRUE(clickIn(m_run.window, at)); }, "a later click"));
        ASSERT_GE(waitSilence(m_run.recording, kClickRate), 0) << "the click sound did not end";
        laterLoud = std::max(laterLoud, loudSince(m_run.recording, from));
    }
    EXPECT_LE(first, latest + kFirstPlayBlocks)
        << "the click made while the sound system loaded was heard " << first
        << " blocks after the load had ended (" << afterRelease
        << " after the load went on), the later ones at most " << latest
        << " blocks after their clicks";
    // One play of the sound: the two asks made while the load waited are not both heard. A play
    // whose start was cut or broken (a stutter) gives less sound, never more.
    EXPECT_LE(heldLoud, laterLoud * 3 / 2)
        << "the click made while the sound system loaded gave " << heldLoud
        << " loud samples, a later click at most " << laterLoud;
    endsOnAltF4();
}
