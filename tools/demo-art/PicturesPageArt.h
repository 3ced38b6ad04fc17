#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

// The pictures of the demo's "Pictures" page: soft-edged PNG pictures and a small animation.
namespace PicturesPageArt {

// A glossy ball of one colour with a soft, fading edge on a transparent square.
QImage softBall(QColor colour, int side);
// A five-pointed star with a soft glow.
QImage glowStar(int side);
// A spinning dot animation: a GIF of four frames, written by hand (uncompressed LZW codes with a
// clear code before every pixel pair, so the code size never grows).
QByteArray spinnerGif();

} // namespace PicturesPageArt
