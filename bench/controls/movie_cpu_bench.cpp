// Processor time of playing a 1280x720 movie at 30 frames a second in a player control shown at
// the movie's size on a real X display, against GStreamer's own player (gst-launch-1.0: decode,
// convert, draw into its plain X image sink) playing the same file on the same display, for each
// movie format the setup installs (H.264 in MP4 and AVI, MPEG-4 in AVI, WMV, Theora). Both are
// timed over the same span of steady playback: from one second of playing on, for kSpanSeconds, by
// the processor time the kernel counts for the whole process (every thread) at the span's start and
// end, so neither side's start-up, plug-in registry, pipeline build or teardown is counted. The
// clips, ten seconds of a moving test pattern, are made at the start of the run. The counters give,
// for each format, the ratio of the player's processor time per second of playing to the
// reference's, lowest, median and highest over the rounds (target: at most 1.5), and the same ratio
// with the X server's time added to both sides when the benchmark started the server. The benchmark
// starts its own Xvfb (1280x800x24) unless KORVANE_BENCH_DISPLAY names a display to use.

#include "../support/Spread.h"
#include "../support/XvfbDisplay.h"
#include "controls/media/MediaPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <vector>

using namespace korvane;

namespace {

constexpr int kRounds = 5;
constexpr int kClipFrames = 300;
constexpr double kSettleSeconds = 1.0;
constexpr double kSpanSeconds = 3.0;

struct MovieFormat {
    const char* name;
    const char* file;
    const char* encoder;
};

// The formats a disc's movies come in; H.264 in the 4:2:0 layout cameras and encoders give.
// MPEG-4 is timed in AVI only: GStreamer's MPEG-4 encoder gives its frames no time stamps, so its
// MP4 muxer writes frames of no length (the header says one frame), which GStreamer's own player
// ends at once as well; AVI keeps no time stamps, only the frame rate.
constexpr MovieFormat kFormats[] = {
    {"H264Mp4", "clip.mp4", "video/x-raw,format=I420 ! x264enc ! mp4mux"},
    {"H264Avi", "clip-h264.avi", "video/x-raw,format=I420 ! x264enc ! avimux"},
    // x264 left to choose takes the test pattern's 4:4:4 at 10 bits.
    {"H264Mp4Yuv444", "clip-444.mp4", "x264enc ! mp4mux"},
    {"Mpeg4Avi", "clip.avi", "avenc_mpeg4 bitrate=4000000 ! avimux"},
    {"Wmv", "clip.wmv", "avenc_wmv2 bitrate=4000000 ! asfmux"},
    {"Theora", "clip.ogv", "theoraenc ! oggmux"},
};

// The processor seconds a process has spent, every thread counted, from the kernel's record of
// it; negative when it cannot be read.
double processCpuSeconds(qint64 pid) {
    QFile stat(pid > 0 ? QStringLiteral("/proc/%1/stat").arg(pid)
                       : QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    if (fields.size() < 13) return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}

void runFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// Processor time per second of wall time over one span, of the measured process and of the X
// server.
struct SpanLoad {
    double process = -1;
    double server = 0;
};

// Measures the span that starts now: `pid` 0 for this process.
class SpanClock {
  public:
    SpanClock(qint64 pid, qint64 serverPid)
        : m_pid(pid), m_serverPid(serverPid), m_process(processCpuSeconds(pid)),
          m_server(serverPid > 0 ? processCpuSeconds(serverPid) : 0) {
        m_wall.start();
    }
    SpanLoad end() const {
        const double wall = double(m_wall.nsecsElapsed()) / 1e9;
        const double process = processCpuSeconds(m_pid);
        SpanLoad load;
        if (m_process < 0 || process < 0 || wall <= 0) return load;
        load.process = (process - m_process) / wall;
        if (m_serverPid > 0) load.server = (processCpuSeconds(m_serverPid) - m_server) / wall;
        return load;
    }

  private:
    qint64 m_pid;
    qint64 m_serverPid;
    double m_process;
    double m_server;
    QElapsedTimer m_wall;
};

bool makeClip(const QString& path, const MovieFormat& format) {
    const QString pipeline =
        QStringLiteral("videotestsrc num-buffers=%1 pattern=smpte horizontal-speed=4 ! "
                       "video/x-raw,width=1280,height=720,framerate=30/1 ! videoconvert ! %2 ! "
                       "filesink location=%3")
            .arg(kClipFrames)
            .arg(QString::fromLatin1(format.encoder), path);
    QProcess encoder;
    encoder.start(QStringLiteral("gst-launch-1.0"),
                  QStringList{QStringLiteral("-q")} + pipeline.split(' ', Qt::SkipEmptyParts));
    return encoder.waitForFinished(300000) && encoder.exitStatus() == QProcess::NormalExit &&
           encoder.exitCode() == 0;
}

// GStreamer's own player on the same display: the span starts once it has played a second.
SpanLoad referenceLoad(const QString& path, qint64 serverPid) {
    QProcess player;
    player.setProcessChannelMode(QProcess::MergedChannels);
    // Through stdbuf, which becomes the player itself, so that it says each step as it takes it
    // rather than when its output's buffer fills.
    player.start(QStringLiteral("stdbuf"),
                 QStringList{QStringLiteral("-oL"), QStringLiteral("gst-launch-1.0"),
                             QStringLiteral("filesrc"), QStringLiteral("location=") + path,
                             QStringLiteral("!"), QStringLiteral("decodebin"), QStringLiteral("!"),
                             QStringLiteral("videoconvert"), QStringLiteral("!"),
                             QStringLiteral("ximagesink")});
    SpanLoad load;
    player.waitForStarted(60000);
    QElapsedTimer waited;
    waited.start();
    QByteArray said;
    // It says when the pipeline is set to play; the clock it then takes starts the playing.
    while (!said.contains("New clock") && waited.elapsed() < 60000 &&
           player.state() == QProcess::Running) {
        player.waitForReadyRead(100);
        said += player.readAll();
    }
    if (said.contains("New clock")) {
        runFor(kSettleSeconds);
        const SpanClock clock(player.processId(), serverPid);
        runFor(kSpanSeconds);
        if (player.state() == QProcess::Running) load = clock.end();
    }
    player.kill();
    player.waitForFinished(10000);
    return load;
}

// The player control at the movie's size: the span starts once it has played a second.
SpanLoad playerLoad(const QString& path, qint64 serverPid) {
    MediaPlayer player;
    player.setFileName(path);
    player.resize(1280, 720);
    player.show();
    player.PlayAMovie();
    SpanLoad load;
    QElapsedTimer waited;
    waited.start();
    while (player.CurrentPosition() < kSettleSeconds && !player.openFailed() &&
           waited.elapsed() < 60000)
        runFor(0.02);
    if (player.CurrentPosition() >= kSettleSeconds) {
        const SpanClock clock(0, serverPid);
        runFor(kSpanSeconds);
        if (player.state() == MediaPlayer::State::Playing) load = clock.end();
    }
    player.StopAMovie();
    return load;
}

pid_t g_serverPid = 0;

void BM_MovieCpuAgainstGstreamerXSink(benchmark::State& state) {
    const MovieFormat& format = kFormats[state.range(0)];
    state.SetLabel(format.name);
    QTemporaryDir dir;
    const QString clip = dir.filePath(QString::fromLatin1(format.file));
    if (!dir.isValid() || !makeClip(clip, format)) {
        state.SkipWithError("the clip could not be made with gst-launch-1.0");
        return;
    }
    std::vector<double> ratios;
    std::vector<double> withServer;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        const SpanLoad theirs = referenceLoad(clip, g_serverPid);
        const SpanLoad mine = playerLoad(clip, g_serverPid);
        if (theirs.process <= 0 || mine.process <= 0) {
            state.SkipWithError("a playback failed or did not reach steady playing");
            return;
        }
        ratios.push_back(mine.process / theirs.process);
        withServer.push_back((mine.process + mine.server) / (theirs.process + theirs.server));
        ours += mine.process;
        reference += theirs.process;
        state.SetIterationTime(kSpanSeconds * mine.process);
    }
    const bench::Spread spread = bench::Spread::of(ratios);
    state.counters["ratio_min"] = spread.min;
    state.counters["ratio_median"] = spread.median;
    state.counters["ratio_max"] = spread.max;
    if (g_serverPid > 0)
        state.counters["with_server_median"] = bench::Spread::of(withServer).median;
    // Processor time per second of playing, in cores.
    state.counters["player_cores"] = ours / double(ratios.size());
    state.counters["reference_cores"] = reference / double(ratios.size());
    const std::string what = std::string(format.name) + " player / gst-launch";
    bench::Spread::print(what.c_str(), ratios);
}
BENCHMARK(BM_MovieCpuAgainstGstreamerXSink)
    ->DenseRange(0, int(std::size(kFormats)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRounds);

} // namespace

int main(int argc, char** argv) {
    bench::XvfbDisplay display;
    if (!display.startForQt()) return 1;
    g_serverPid = display.serverPid();
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
    }
    return 0;
}
