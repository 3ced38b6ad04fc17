#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace korvane {

// A picture object as the form runtime hands pictures around: a kind, a size in HIMETRIC units
// and the pixels. Bitmaps hold one image; icons and cursors hold a colour image and a 1-bit AND
// mask (a set bit is transparent), or, for a monochrome icon, only a mask of twice the height
// whose upper half is the AND mask and whose lower half is the XOR image. Metafiles cannot be
// drawn on this system, so no picture of those kinds carries pixels.
class Picture {
  public:
    enum Kind : int32_t { None = 0, Bitmap = 1, Metafile = 2, Icon = 3, EnhancedMetafile = 4 };

    Picture() = default;
    static Picture fromBitmap(QImage image);
    static Picture fromIcon(QImage colour, QImage mask, bool isCursor);

    int32_t Type() const { return m_kind; }
    // Size in HIMETRIC units (hundredths of a millimetre) at the platform's 96 dots per inch.
    int32_t Width() const;
    int32_t Height() const;
    int32_t pixelWidth() const;
    int32_t pixelHeight() const;

    const QImage& image() const { return m_image; }
    const QImage& mask() const { return m_mask; }
    // A bitmap drawn from a metafile keeps the metafile, so that a control can draw it again at
    // the size it shows it at; empty for every other picture.
    const QByteArray& metafileSource() const { return m_metafileSource; }
    void setMetafileSource(const QByteArray& bytes) { m_metafileSource = bytes; }
    bool isCursor() const { return m_cursor; }

    // Pixels of a HIMETRIC length at 15 twips a pixel, rounded half to even.
    static int32_t HimetricToPixels(int32_t himetric);
    static int32_t PixelsToHimetric(int32_t pixels);

  private:
    Kind m_kind = None;
    QImage m_image;
    QImage m_mask;
    QByteArray m_metafileSource;
    bool m_cursor = false;
};

} // namespace korvane
