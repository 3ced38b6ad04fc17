#pragma once

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvane {

// A drawing context with the classic device-context calls (block copies, stretches, alpha blends,
// captured areas), drawn with QPainter.
// It stands over a Qt image, over a painter that someone else began (a widget's paint event), or,
// as a memory context, over 32-bit pixels selected into it (the engine's images, whose rows run
// from the bottom). Coordinates are device pixels from the top-left corner in every case.
//
// The calls keep exact semantics: block copies and stretches copy every byte, alpha blends
// composite premultiplied pixels, and a captured area comes out as 24-bit rows, bottom row first,
// each padded to whole 32-bit words.
class DeviceContext {
  public:
    // Stretch modes; half-tone stretching resamples smoothly, the others take the nearest pixel.
    enum StretchMode : int32_t {
        BLACKONWHITE = 1,
        WHITEONBLACK = 2,
        COLORONCOLOR = 3,
        HALFTONE = 4,
    };
    static constexpr uint8_t AC_SRC_OVER = 0;
    static constexpr uint8_t AC_SRC_ALPHA = 1;
    struct BlendFunction {
        uint8_t BlendOp = AC_SRC_OVER;
        uint8_t BlendFlags = 0;
        uint8_t SourceConstantAlpha = 255;
        uint8_t AlphaFormat = 0; // AC_SRC_ALPHA: the source carries premultiplied alpha
    };

    // A memory context with nothing selected: it draws nowhere until pixels are selected.
    DeviceContext();
    // Over a Qt image, which must outlive the context; it is converted to premultiplied 32-bit
    // pixels first when it has another format.
    explicit DeviceContext(QImage& image);
    // Over a painter begun elsewhere (a widget's paint event), with the painter's current
    // transform as the device's. Its pixels cannot be read: capturing reports failure.
    explicit DeviceContext(QPainter& painter);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Selects pixels (blue, green, red, alpha, premultiplied, width * 4 bytes a row) that outlive
    // the selection; bottomUp: the first row in memory is the bottom one. Replaces a selection.
    void selectPixels(uint8_t* bits, int32_t width, int32_t height, bool bottomUp);
    // Gives the selected pixels up; the context draws nowhere afterwards.
    void deselectPixels();
    bool hasPixelsSelected() const { return m_bits != nullptr && !m_external; }

    // Whether drawing lands anywhere, and whether the pixels can be read and written directly.
    bool isDrawable() const { return m_bits != nullptr || m_external != nullptr; }
    bool pixelsReadable() const { return m_bits != nullptr; }
    // The size of the surface in pixels (0 x 0 on a widget painter or a memory context without
    // pixels).
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

    // A painter whose coordinates are device pixels from the top-left corner; null when the
    // context draws nowhere. Users save and restore the painter's state around their changes.
    QPainter* painter();
    // Ends the context's own painter (a later call of painter() begins a new one).
    void endPainting();
    // The transform that maps device pixels onto the painter's device.
    QTransform baseTransform() const { return m_base; }

    // Draws the source rectangle of an image into the target rectangle, both mapped by world
    // (device pixels) and then onto the device. Mirroring without turning is done on a copy of
    // the image, since Qt's smooth resampling shifts a mirrored picture by a pixel.
    bool drawImage(const QTransform& world, const QRectF& target, const QImage& image,
                   const QRectF& source, QPainter::CompositionMode mode, qreal opacity,
                   bool smooth);

    // The transform that mirrors about the middle of a rectangle along the chosen axes.
    static QTransform mirrorWithin(const QRectF& rect, bool horizontal, bool vertical);

    // Returns the previous mode; an unknown mode changes nothing and gives 0.
    int32_t SetStretchBltMode(int32_t mode);
    int32_t GetStretchBltMode() const { return m_stretchMode; }

    // Copies a block of pixels of the source (every byte, alpha included). The source must be
    // readable and the area inside it; the destination clips.
    bool BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, DeviceContext& source,
                int32_t sourceX, int32_t sourceY);
    // The same, resized to the destination size, smoothly in the half-tone mode. Negative
    // destination sizes mirror.
    bool StretchBlt(int32_t x, int32_t y, int32_t width, int32_t height, DeviceContext& source,
                    int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight);
    // Composites the source area over the destination rectangle, resized when the sizes differ
    // (smoothly in the half-tone mode): destination = source * c + destination * (1 - sa * c),
    // where c is SourceConstantAlpha / 255 and sa the source alpha with AC_SRC_ALPHA, else 1.
    // Fails for sizes below 1 and for a source area that is not inside the source.
    bool AlphaBlend(int32_t x, int32_t y, int32_t width, int32_t height, DeviceContext& source,
                    int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                    const BlendFunction& blend);

    // Bytes of one 24-bit row of the given width, padded to whole 32-bit words.
    static int64_t rowBytes24(int32_t width);
    // Copies an area into 24-bit blue, green, red rows, bottom row first; pixels outside the
    // surface read as black. Fails for an empty area or when the pixels cannot be read.
    bool captureRows24(int32_t x, int32_t y, int32_t width, int32_t height,
                       std::vector<uint8_t>& bits);
    // Writes such rows back as opaque pixels; what falls outside the surface is left out.
    bool writeRows24(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* bits);

  private:
    // Byte address of device pixel (x, y), which must lie inside the surface.
    uint8_t* pixelAt(int32_t x, int32_t y) const {
        const int32_t row = m_bottomUp ? m_height - 1 - y : y;
        return m_bits + (int64_t(row) * m_width + x) * 4;
    }
    // The source area as a Qt image in device orientation, optionally with every alpha at 255.
    QImage sourceArea(int32_t x, int32_t y, int32_t width, int32_t height, bool opaque) const;
    bool containsArea(int32_t x, int32_t y, int32_t width, int32_t height) const;
    void blendUnscaled(int32_t x, int32_t y, int32_t width, int32_t height,
                       const DeviceContext& source, int32_t sourceX, int32_t sourceY,
                       const BlendFunction& blend);
    bool drawArea(const QRect& target, const QImage& area, QPainter::CompositionMode mode,
                  qreal opacity, bool smooth);
    QImage m_view;              // selected pixels as Qt sees them (upside down when m_bottomUp)
    QImage* m_target = nullptr; // the image the own painter draws on
    uint8_t* m_bits = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_bottomUp = false;
    QTransform m_base;
    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_external = nullptr;
    int32_t m_stretchMode = BLACKONWHITE;
};

} // namespace korvane
