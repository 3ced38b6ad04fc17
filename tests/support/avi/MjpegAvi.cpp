/*
 * Builds a whole AVI movie in memory from JPEG pictures and optional mono 16-bit sound, and saves
 * it for the two movie writers. mjpegAvi() fills the movie data and its index side by side in one
 * pass over the frames, and writes the headers after it because they hold the size of the largest
 * picture. Each part grows in its own Riff and is nested into the next as finished bytes, so its
 * size is known when it is written.
 */
#include "support/avi/MjpegAvi.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QFile>

namespace korvane::test {
namespace {

// A little-endian byte writer for the RIFF chunks.
class Riff {
  public:
    Riff() : m_out(&m_bytes, QIODevice::WriteOnly) {
        m_out.setByteOrder(QDataStream::LittleEndian);
    }
    Riff& tag(const char* fourCc) {
        m_out.writeRawData(fourCc, 4);
        return *this;
    }
    Riff& u32(quint32 value) {
        m_out << value;
        return *this;
    }
    Riff& u16(quint16 value) {
        m_out << value;
        return *this;
    }
    // A chunk: its code, its size and its data, padded to an even length.
    Riff& chunk(const char* fourCc, const QByteArray& data) {
        tag(fourCc).u32(quint32(data.size()));
        m_out.writeRawData(data.constData(), int(data.size()));
        // The padding byte is not counted in the size written above.
        if (data.size() % 2) m_out << quint8(0);
        return *this;
    }
    // A list: "LIST", its size, its kind and its body.
    Riff& list(const char* kind, const QByteArray& body) {
        // The size covers the four bytes of the kind too. No padding is needed here: the bodies
        // passed in are made of whole chunks, which are even already.
        tag("LIST").u32(quint32(body.size() + 4)).tag(kind);
        m_out.writeRawData(body.constData(), int(body.size()));
        return *this;
    }
    qsizetype size() const { return m_bytes.size(); }
    const QByteArray& bytes() const { return m_bytes; }

  private:
    // Must stay declared before m_out, which writes into it from its construction on.
    QByteArray m_bytes;
    QDataStream m_out;
};

QByteArray jpeg(const QImage& picture) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 80);
    return buffer.data();
}

QByteArray pcm(const QList<qint16>& samples, qsizetype from, qsizetype to) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Takes the samples from `from` up to but not including `to`; the caller keeps both within the
    // list.
    for (qsizetype i = from; i < to; ++i)
        out << samples[i];
    return bytes;
}

} // namespace

QByteArray mjpegAvi(int frameCount, int fps, QSize size,
                    const std::function<QImage(int frame)>& frame, const MjpegAviSound& sound) {
    const bool withSound = sound.sampleRate > 0 && !sound.samples.isEmpty();
    const quint32 w = quint32(size.width());
    const quint32 h = quint32(size.height());
    const qsizetype sampleCount = withSound ? sound.samples.size() : 0;

    // The movie's data: a frame, then the sound of its span; the index lists every chunk by its
    // offset from the list's kind code.
    Riff movi;
    Riff index;
    quint32 largest = 0;
    for (int i = 0; i < frameCount; ++i) {
        // Every picture is stretched to the one size that the headers state.
        const QByteArray picture = jpeg(frame(i).scaled(size));
        // The entry must be made before the chunk is appended, while movi.size() is still the
        // chunk's start; the 4 stands for the list's kind code. The first picture is at 4; if it
        // has 1001 bytes, its chunk takes 8 + 1001 + 1, and the next one is at 1014. The size
        // entered is the unpadded one.
        index.tag("00dc").u32(0x10).u32(quint32(movi.size() + 4)).u32(quint32(picture.size()));
        movi.chunk("00dc", picture);
        largest = std::max(largest, quint32(picture.size()));
        if (!withSound) continue;
        // Both ends are computed from the start of the movie, so rounding does not add up. At 8000
        // samples a second and 30 frames a second the spans are 0 to 266, 266 to 533 and 533 to
        // 800. The last frame takes all the samples left.
        const qsizetype from = qsizetype(qint64(i) * sound.sampleRate / fps);
        const qsizetype to =
            i + 1 == frameCount ? sampleCount : qsizetype(qint64(i + 1) * sound.sampleRate / fps);
        // When the sound is shorter than the pictures, the later frames get no sound chunk.
        if (from >= std::min(to, sampleCount)) continue;
        const QByteArray span = pcm(sound.samples, from, std::min(to, sampleCount));
        index.tag("01wb").u32(0x10).u32(quint32(movi.size() + 4)).u32(quint32(span.size()));
        movi.chunk("01wb", span);
    }

    Riff videoHeader;
    // The 1 and fps are the scale and rate: their quotient gives the frames a second.
    videoHeader.tag("vids").tag("MJPG").u32(0).u16(0).u16(0).u32(0).u32(1).u32(quint32(fps));
    videoHeader.u32(0).u32(quint32(frameCount)).u32(largest).u32(0xFFFFFFFF).u32(0);
    videoHeader.u16(0).u16(0).u16(quint16(w)).u16(quint16(h));
    Riff videoFormat;
    videoFormat.u32(40).u32(w).u32(h).u16(1).u16(24).tag("MJPG").u32(w * h * 3);
    videoFormat.u32(0).u32(0).u32(0).u32(0);
    Riff videoStream;
    videoStream.chunk("strh", videoHeader.bytes()).chunk("strf", videoFormat.bytes());

    Riff soundStream;
    if (withSound) {
        const quint32 rate = quint32(sound.sampleRate);
        Riff header;
        header.tag("auds").u32(0).u32(0).u16(0).u16(0).u32(0).u32(1).u32(rate).u32(0);
        // The length counts samples, as the scale of 1 and the rate above do; the closing 2 is the
        // bytes in a sample.
        header.u32(quint32(sampleCount)).u32(rate * 2).u32(0xFFFFFFFF).u32(2);
        header.u16(0).u16(0).u16(0).u16(0);
        Riff format;
        // PCM, one channel: two bytes a sample make rate * 2 bytes a second.
        format.u16(1).u16(1).u32(rate).u32(rate * 2).u16(2).u16(16).u16(0);
        soundStream.chunk("strh", header.bytes()).chunk("strf", format.bytes());
    }

    Riff headers;
    Riff mainHeader;
    // Microseconds a frame, 40000 at 25 frames a second; the lower bound of 1 avoids a division by
    // zero. The 0x10 says that the file has an index.
    mainHeader.u32(quint32(1000000 / std::max(fps, 1))).u32(0).u32(0).u32(0x10);
    mainHeader.u32(quint32(frameCount)).u32(0).u32(withSound ? 2 : 1).u32(largest).u32(w).u32(h);
    mainHeader.u32(0).u32(0).u32(0).u32(0);
    headers.chunk("avih", mainHeader.bytes()).list("strl", videoStream.bytes());
    if (withSound) headers.list("strl", soundStream.bytes());

    Riff body;
    body.tag("AVI ").list("hdrl", headers.bytes()).list("movi", movi.bytes());
    body.chunk("idx1", index.bytes());
    Riff file;
    // The outermost RIFF has the shape of a chunk, with the form type "AVI " as the first bytes of
    // its data.
    file.chunk("RIFF", body.bytes());
    return file.bytes();
}

namespace {

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A file that can't be opened or takes fewer bytes gives an empty path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

} // namespace

QString writeMjpegAvi(const QString& path, int frameCount, int fps, QSize size) {
    return writeFile(path, mjpegAvi(frameCount, fps, size, [size](int i) {
                         QImage picture(size, QImage::Format_RGB32);
                         // Steps of 37 degrees set neighbouring frames well apart in hue (0, 37,
                         // 74), and as 37 and 360 share no factor, a hue comes back only after 360
                         // frames.
                         picture.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
                         return picture;
                     }));
}

QString writeSolidMovie(const QString& path, int frameCount, int fps, QSize size, QColor colour) {
    constexpr int kRate = 8000;
    MjpegAviSound silence;
    silence.sampleRate = kRate;
    // Silence as long as the pictures: 25 frames at 10 a second take 20000 samples. Without a
    // positive fps the list stays empty, so mjpegAvi() writes no sound and does not divide by fps.
    if (fps > 0) silence.samples.fill(0, qsizetype(kRate) * frameCount / fps);
    return writeFile(path, mjpegAvi(
                               frameCount, fps, size,
                               [size, colour](int) {
                                   QImage picture(size, QImage::Format_RGB32);
                                   picture.fill(colour);
                                   return picture;
                               },
                               silence));
}

} // namespace korvane::test
