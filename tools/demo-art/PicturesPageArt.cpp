/*
 * Draws small pictures in code: a shaded ball and a glowing star as transparent images, and an
 * animated spinner as the bytes of a GIF. The first two are painted with QPainter. The spinner is
 * assembled by hand: each frame is a grid of colour indexes that lzwBlocks packs, placed between
 * the blocks GIF expects in a fixed order.
 */
#include "PicturesPageArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <vector>

namespace PicturesPageArt {

QImage softBall(QColor colour, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The highlight sits up and left of the middle. For side 100 the gradient ends 60 from (38,
    // 34), while the circle's lower right reaches 70, so that side fades out before the outline.
    QRadialGradient body(side * 0.38, side * 0.34, side * 0.6);
    body.setColorAt(0, colour.lighter(170));
    body.setColorAt(0.55, colour);
    body.setColorAt(0.85, colour.darker(140));
    QColor edge = colour.darker(160);
    edge.setAlpha(0);
    body.setColorAt(1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(QRectF(0, 0, side, side));
    return image;
}

QImage glowStar(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    const double c = side / 2.0;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? side * 0.46 : side * 0.2;
        // Starts at the top and turns 36 degrees a step, alternating outer tips and inner corners.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(c + r * std::cos(a), c + r * std::sin(a));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    // Eight faint strokes, 16 down to 2 wide, pile up to about 44 % opacity at the outline and
    // thin out away from it. The fill comes afterwards and covers their inner half.
    for (int glow = 8; glow > 0; --glow) {
        p.setPen(
            QPen(QColor(255, 200, 40, 18), glow * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(star);
    }
    QLinearGradient fill(0, 0, 0, side);
    fill.setColorAt(0, QColor(255, 240, 120));
    fill.setColorAt(1, QColor(240, 150, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(star);
    return image;
}

namespace {

void putU16(QByteArray& bytes, int value) {
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

// Codes of three bits, least significant bit first, in sub-blocks of at most 255 bytes.
QByteArray lzwBlocks(const std::vector<uint8_t>& pixels) {
    std::vector<int> codes;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Clearing before each pair of pixels keeps the decoder's table from growing far enough to
        // need four-bit codes. Pixels must be 0 to 3, as 4 and 5 are the control codes.
        if (i % 2 == 0) codes.push_back(4); // clear
        codes.push_back(pixels[i]);
    }
    codes.push_back(5); // end
    QByteArray packed;
    uint32_t buffer = 0;
    int bits = 0;
    for (const int code : codes) {
        // New codes go above the bits still waiting: pixels 3 and 2 give the codes 4, 3, 2, 5 and
        // the bytes 9C 0A.
        buffer |= uint32_t(code) << bits;
        bits += 3;
        while (bits >= 8) {
            packed.append(char(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) packed.append(char(buffer & 0xFF));
    QByteArray blocks;
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray chunk = packed.mid(at, 255);
        blocks.append(char(chunk.size()));
        blocks.append(chunk);
    }
    // An empty block ends the image data.
    blocks.append('\0');
    return blocks;
}

} // namespace

QByteArray spinnerGif() {
    constexpr int side = 32;
    QByteArray gif("GIF89a");
    putU16(gif, side);
    putU16(gif, side);
    gif.append(char(0x81)); // global table of four colours
    gif.append('\0');
    gif.append('\0');
    gif.append(QByteArray("\xFF\xFF\xFF"
                          "\x20\x60\xC0"
                          "\xA0\xC8\xF0"
                          "\xF0\x90\x20",
                          12));
    // The length is given because the data holds zero bytes, at which a plain C string would stop.
    gif.append(QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19)); // loop forever
    for (int frame = 0; frame < 4; ++frame) {
        std::vector<uint8_t> pixels(side * side, 0);
        for (int dot = 0; dot < 4; ++dot) {
            const double a = dot * M_PI / 2;
            const int cx = int(16 + 10 * std::cos(a)), cy = int(16 + 10 * std::sin(a));
            // The leading dot gets colour 3, the one behind it 1, the others 2: in frame 0 dot 0
            // leads and dot 3 trails. Centres lie within 6 to 26, so a radius of 4 stays inside
            // the 32-pixel grid.
            const uint8_t colour = dot == frame ? 3 : (dot == (frame + 3) % 4 ? 1 : 2);
            for (int y = cy - 4; y <= cy + 4; ++y)
                for (int x = cx - 4; x <= cx + 4; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 16)
                        pixels[size_t(y * side + x)] = colour;
        }
        gif.append(QByteArray("\x21\xF9\x04\x04\x0F\x00\x00\x00", 8)); // 150 ms, keep frame
        gif.append(char(0x2C));
        putU16(gif, 0);
        putU16(gif, 0);
        putU16(gif, side);
        putU16(gif, side);
        gif.append('\0');
        gif.append('\2'); // minimum code size
        gif.append(lzwBlocks(pixels));
    }
    gif.append(char(0x3B));
    return gif;
}

} // namespace PicturesPageArt
