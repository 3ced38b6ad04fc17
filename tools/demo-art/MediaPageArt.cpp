/*
 * Generates a WAV tune, an AVI movie, a PDF guide and a web page, and lends its tune and file
 * writing to other pages. One synthesiser, melody, feeds both the WAV files and the movie's sound
 * track. The movie draws its frames from the same notes and beat as its sound, which keeps the
 * jumps in step with the tune. Apart from the PDF, which its own writer puts on disk, the results
 * are built as bytes in memory and then written in one go.
 */
#include "MediaPageArt.h"

#include "support/avi/MjpegAvi.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstdio>

namespace MediaPageArt {

namespace {

// Samples per second, shared by the synthesis, the WAV header and the movie's sound; if they
// differed, the pitch and the length would be wrong.
constexpr int kRate = 22050;

// Replaces an existing file. A folder that could not be made shows up as a failed open, and a
// short write counts as a failure too.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) return true;
    std::fprintf(stderr, "korvane-demo-art: cannot write %s\n", qPrintable(path));
    return false;
}

// The samples of a melody, mono 16-bit: each note (a frequency in Hz, 0 for a rest) lasts beat
// seconds and fades out softly so the notes do not click.
QList<qint16> melody(const std::vector<double>& notes, double beat) {
    const int perNote = int(beat * kRate);
    QList<qint16> samples;
    samples.reserve(qsizetype(notes.size()) * perNote);
    for (double frequency : notes) {
        for (int i = 0; i < perNote; ++i) {
            const double t = double(i) / kRate;
            // The decay falls to about 5 % (e to the power -3) by the end of the note, and the
            // ramp over the first 200 samples, some 9 ms, avoids a click at its start. With the
            // overtone the wave stays within 1.3, so samples stay below 7800 in size and fit 16
            // bits.
            const double envelope = std::exp(-3.0 * t / beat) * std::min(1.0, i / 200.0);
            const double wave =
                std::sin(2 * M_PI * frequency * t) + 0.3 * std::sin(4 * M_PI * frequency * t);
            samples << qint16(frequency > 0 ? 6000 * envelope * wave : 0);
        }
    }
    return samples;
}

QByteArray wav(const QList<qint16>& samples) {
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    // RIFF numbers are little-endian, while QDataStream writes big-endian unless told otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 bytes = quint32(samples.size() * 2);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + bytes);
    out.writeRawData("WAVEfmt ", 8);
    // The format chunk: its 16 bytes, PCM, one channel, samples per second, bytes per second,
    // bytes per sample, bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << bytes;
    for (qint16 sample : samples)
        out << sample;
    return wav;
}

// The page movie: a ball that jumps on every note of the tune over a sky whose colour follows
// the tune, with the movie's running time; the tune is its sound track.
QByteArray movie(const std::vector<double>& notes, double beat) {
    constexpr int kFps = 10;
    const QSize size(320, 240);
    // Rounded up so the pictures cover the whole tune: 18 notes of 0.6 seconds at 10 frames a
    // second give 108 frames.
    const int frames = int(std::ceil(double(notes.size()) * beat * kFps));
    korvane::test::MjpegAviSound sound{melody(notes, beat), kRate};
    return korvane::test::mjpegAvi(
        frames, kFps, size,
        [&](int frame) {
            const double seconds = double(frame) / kFps;
            // The limit keeps a rounding error from reading past the last note. The notes must not
            // be empty, as size() - 1 would then wrap round to a huge index.
            const auto note = std::min(notes.size() - 1, size_t(seconds / beat));
            const double inNote = std::fmod(seconds, beat) / beat;
            QImage picture(size, QImage::Format_RGB32);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            QLinearGradient sky(0, 0, 0, size.height());
            sky.setColorAt(0, QColor::fromHsv(int(200 + 12 * note) % 360, 150, 230));
            sky.setColorAt(1, QColor::fromHsv(int(230 + 12 * note) % 360, 200, 90));
            painter.fillRect(picture.rect(), sky);
            painter.fillRect(QRect(0, 200, size.width(), 40), QColor(40, 120, 60));
            // A higher note jumps higher: 392 Hz rises 78 pixels, and a rest leaves the ball on
            // the ground. The half sine is zero at both ends of a note, so the ball lands as the
            // next one starts. At y 185 its radius of 15 just touches the grass at 200.
            const double height = notes[note] > 0 ? notes[note] / 5.0 : 0;
            const double x = 30 + (size.width() - 60) * (seconds / (notes.size() * beat));
            const double y = 185 - height * std::sin(M_PI * inNote);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 60));
            painter.drawEllipse(QPointF(x, 200), 14, 4);
            painter.setBrush(QColor(250, 200, 40));
            painter.drawEllipse(QPointF(x, y), 15, 15);
            painter.setPen(Qt::white);
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 16, QFont::Bold));
            painter.drawText(QRect(12, 8, 296, 30), Qt::AlignLeft, QStringLiteral("Korvane movie"));
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
            painter.drawText(QRect(12, 8, 296, 30), Qt::AlignRight,
                             QStringLiteral("0:%1").arg(int(seconds), 2, 10, QLatin1Char('0')));
            return picture;
        },
        sound);
}

// Draws one page per entry of the three tables, which must keep the same length as the loop count
// and the "of 3" in the footer. False, without a message, when painting cannot start.
bool guide(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point; set before the painter begins, so the
    // layout below is in points.
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Korvane guide"));
    QPainter painter(&writer);
    if (!painter.isActive()) return false;
    const QColor colours[] = {QColor(40, 90, 190), QColor(30, 140, 90), QColor(190, 80, 40)};
    const char* titles[] = {"Welcome", "Pages and objects", "Media"};
    const char* lines[] = {"A project shows its pages from a disc.",
                           "Every object can run actions when it is clicked.",
                           "Music, movies, documents and web pages live on the page."};
    for (int page = 0; page < 3; ++page) {
        // The writer starts on its first page, so a break is needed only between pages.
        if (page > 0) writer.newPage();
        const QRect area = painter.viewport();
        painter.fillRect(QRect(0, 0, area.width(), 140), colours[page]);
        painter.setPen(Qt::white);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 40, QFont::Bold));
        painter.drawText(QRect(40, 30, area.width() - 80, 90), Qt::AlignVCenter,
                         QString::fromLatin1(titles[page]));
        painter.setPen(Qt::black);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
        painter.drawText(QRect(40, 200, area.width() - 80, 200), Qt::TextWordWrap,
                         QString::fromLatin1(lines[page]));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        painter.drawText(QRect(40, area.height() - 60, area.width() - 80, 30), Qt::AlignRight,
                         QStringLiteral("Page %1 of 3").arg(page + 1));
    }
    // Ending the painter completes the PDF, so its result belongs to the outcome.
    return painter.end();
}

// The style is inline, so index.html needs no other file beside it.
const char* const kWebPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Korvane web view</title>
<style>
body { margin: 0; font-family: sans-serif; background: #eef3fb; color: #123; }
h1 { margin: 0; padding: 6px 14px; background: #2857b8; color: white; font-size: 16px; }
p { margin: 6px 14px; font-size: 13px; }
</style></head>
<body><h1>A local web page</h1>
<p>The view is offline: this page of the disc shows, and
<a href="https://www.example.org/">www.example.org</a> does not.</p>
</body></html>
)";

} // namespace

QByteArray tuneWav(const std::vector<double>& notes, double beat) {
    return wav(melody(notes, beat));
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    return writeBytes(path, bytes);
}

bool write(const QDir& out) {
    // C major, in hertz.
    const double c = 261.63, d = 293.66, e = 329.63, f = 349.23, g = 392.0, a = 440.0;
    bool ok = true;
    // Each step runs even after one has failed, because &= does not short-circuit; a single
    // failure still makes the result false.
    ok &= writeBytes(out.filePath("Data/sound/music.wav"),
                     wav(melody({c, e, g, e, f, a, g, 0, e, d, c, 0}, 0.5)));
    ok &= writeBytes(out.filePath("Data/movie.avi"),
                     movie({g, g, a, g, c * 2, 0, g, g, a, g, d * 2, 0, g, e, c, d, c, 0}, 0.6));
    ok &= guide(out.filePath("Data/guide.pdf"));
    ok &= writeBytes(out.filePath("Data/web/index.html"), QByteArray(kWebPage));
    return ok;
}

} // namespace MediaPageArt
