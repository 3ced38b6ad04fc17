#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace korvane {

// A picture of a rich-text document: its data as the document carries it (PNG, JPEG, a bitmap
// without file header, or a metafile) and the sizes the document gives it. The data is outside
// input: it is collected up to kMaxDataBytes, and decoded within the engine's limits.
class RtfPicture {
  public:
    enum class Kind { Unknown, Png, Jpeg, Bitmap, Wmf, Emf };

    static constexpr qsizetype kMaxDataBytes = 16 * 1024 * 1024;
    // Pictures are shown at most this many pixels a side.
    static constexpr int kMaxSide = 4096;

    Kind kind = Kind::Unknown;
    // The picture's own size: pixels for bitmaps, hundredths of a millimetre for metafiles.
    int width = 0;
    int height = 0;
    // The size the document wants it shown at, in twips, and its scale in percent.
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    QByteArray data;
    // Whether data went beyond kMaxDataBytes; such a picture is not shown.
    bool overflowed = false;

    // Adds a byte of data, as long as the limit allows.
    void append(char byte) {
        if (data.size() < kMaxDataBytes)
            data.append(byte);
        else
            overflowed = true;
    }

    // A picture ready for the text: its pixels, and the size the text shows it at. The two are
    // the same except for a metafile shown larger than the screen, which is drawn at the
    // screen's size and shown scaled up.
    struct Decoded {
        QImage image;
        QSize shown;
    };

    // The picture decoded and drawn at the size it is shown at; a null image for data that
    // is not a picture of its kind.
    Decoded decode() const;

  private:
    // The shown size from the goal and scale, given the picture's own size in pixels.
    QSize shownSize(QSizeF natural) const;
};

} // namespace korvane
