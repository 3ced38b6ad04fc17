#pragma once

#include <QByteArray>
#include <QRegion>
#include <QString>
#include <QStringList>

#include "graphics/RenderRequest.h"
#include "graphics/UnfilledAllocator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QMimeData;

namespace korvane {

class DecodedPicture;
class DeviceContext;
class ImageLoad;
class PixelBlock;
class Picture;
struct PixelView;

// The engine's image: 32 bits a pixel, premultiplied, bytes in the order blue, green, red, alpha,
// rows of width * 4 bytes with the bottom picture row first in memory (the layout the readers,
// renderers and regions rely on). The object owns its pixel buffer.
class RasterImage {
  public:
    // Bits of capabilityFlags(). The values are fixed: callers may keep the flags as one word.
    enum Capability : int32_t {
        SystemBlend = 1,          // drawing may use the system blend (DeviceContext::AlphaBlend)
        BridgeEnabled = 2,        // the Qt bridge decodes other formats and draws
        SystemBlendAvailable = 8, // SystemBlend can be switched on
        NoHalftoneStretch = 16,   // the system blend cannot stretch smoothly
        BridgeUnavailable = 32,   // BridgeEnabled can never be switched on
    };

    RasterImage();
    ~RasterImage();
    RasterImage(const RasterImage&) = delete;
    RasterImage& operator=(const RasterImage&) = delete;

    // Empties the image, then makes a fully transparent image of width x |height| pixels.
    bool create(int32_t width, int32_t height);
    // Empties the image (imageType -1); kept original bytes go with the pixels.
    void clear();
    // Makes every pixel transparent black, keeping the size.
    void erase();

    bool hasImage() const { return !m_pixels.empty(); }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    int32_t rowBytes() const { return m_width * 4; }
    // First pixel byte, that of the bottom row; null without an image.
    uint8_t* bits() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    const uint8_t* bits() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }

    // Whether the alpha bytes carry transparency.
    bool hasAlpha() const { return m_hasAlpha; }
    void setHasAlpha(bool value) { m_hasAlpha = value; }
    // A code for how the pixels came about: -1 empty, 0 made blank, 64 a checkerboard; each
    // reader and the alpha analysis set their own.
    int32_t imageType() const { return m_imageType; }
    void setImageType(int32_t value) { m_imageType = value; }
    // The bridge's start-up that drawings of this image use (0: each call starts its own).
    int32_t bridgeToken() const { return m_bridgeToken; }
    void setBridgeToken(int32_t value) { m_bridgeToken = value; }

    bool highQualityInterpolation() const { return m_highQualityInterpolation; }
    void setHighQualityInterpolation(bool value) { m_highQualityInterpolation = value; }
    // Whether the drawing context over the pixels is kept between drawings. False gives the
    // context up at once; True makes one when the object holds an image.
    bool keepsOwnContext() const { return m_keepsOwnContext; }
    void setKeepsOwnContext(bool keep);
    // The object's own drawing context with its pixels selected: the same context on every
    // call, null without an image. closeContext deselects the pixels again and gives the
    // context up unless keepsOwnContext. Callers pair the two calls.
    DeviceContext* openContext();
    void closeContext();

    int32_t capabilityFlags() const { return m_capabilityFlags; }
    bool systemBlendEnabled() const { return (m_capabilityFlags & SystemBlend) != 0; }
    void setSystemBlendEnabled(bool enabled);
    bool bridgeEnabled() const { return (m_capabilityFlags & BridgeEnabled) != 0; }
    void setBridgeEnabled(bool enabled);
    // Whether a zlib library can be loaded now; asked afresh on every call.
    bool zlibAvailable() const;

    // Loading. Every load that reaches the readers empties the image first, so a failed load
    // leaves it empty (imageType -1). iconWidth and iconHeight choose the entry of an icon or
    // cursor file (0 means 32), iconBitDepth its colour depth; keepSourceBytes keeps the whole
    // file or array for copyOriginalBytes.
    bool loadFile(const QString& fileName, int32_t iconWidth = 0, int32_t iconHeight = 0,
                  bool keepSourceBytes = false, int32_t iconBitDepth = 32);
    // Loads length bytes from index start (a start below 0 counts as 0, a length of 0 means to
    // the end). A range shorter than 57 bytes or not inside the array is refused and the image
    // left as it was. The readers never write into the array.
    bool loadStream(QByteArray& bytes, int32_t iconWidth = 0, int32_t iconHeight = 0,
                    int32_t start = 0, int32_t length = 0, bool keepSourceBytes = false,
                    int32_t iconBitDepth = 32);
    // Takes a picture decoded elsewhere from bytes (DecodedPicture::decode): the image becomes
    // what loadStream(bytes) with keepSourceBytes would make of them. False, leaving the image
    // as it was, when the picture has no pixels or the bridge made it and this image's bridge
    // is off; the caller then loads the bytes itself.
    bool loadDecoded(const DecodedPicture& picture, const QByteArray& bytes, bool keepSourceBytes);
    // Converts a picture object (bitmap or icon); none or an empty one leaves the image empty.
    bool loadPicture(const Picture* picture);
    // Loads the bitmap the clipboard offers; without one the image is left as it was.
    bool loadClipboard();
    // Loads the kept original bytes again, for instance to pick another entry of an icon file.
    bool reloadOriginalBytes(int32_t iconWidth, int32_t iconHeight, int32_t iconBitDepth);
    // Copies the kept original bytes into out; False when none are kept.
    bool copyOriginalBytes(QByteArray& out) const;
    void setOriginalBytes(const QByteArray& bytes) { m_originalBytes = bytes; }
    // The metafile the pixels were drawn from, kept so that a control can draw it again at the
    // size it shows it at; empty for every other picture.
    const QByteArray& metafileSource() const { return m_metafileSource; }
    void setMetafileSource(const QByteArray& bytes) { m_metafileSource = bytes; }
    // For a picture from an icon or cursor file: one entry per image of the kept file, each
    // {width, height, bits per pixel, colour count}. Returns the count; 0 leaves sizes alone.
    int32_t sourceIconSizes(std::vector<std::array<int32_t, 4>>& sizes) const;

    // Pixel access; x and y count from the left column and the top row.
    // The colour as 0x00BBGGRR (taken out of premultiplication unless premultiplied) and its
    // alpha in alpha; -1 (alpha 0) outside the image.
    int32_t pixel(int32_t x, int32_t y, int32_t& alpha, bool premultiplied) const;
    // Copies a rectangle out in the chosen layout (a size of 0 reaches the image's edge). A
    // two-dimensional array has the same bytes as a flat one, row after row. False without an
    // image, for a negative position, or for a rectangle that holds no pixel.
    bool readPixels(QByteArray& out, bool twoDimensional, bool bgrOrder, bool fourBytes,
                    bool wordAligned, bool bottomUp, int32_t x = 0, int32_t y = 0,
                    int32_t width = 0, int32_t height = 0, bool premultiplied = true) const;
    // Copies pixels in from the chosen layout, then settles the alpha (straight alpha is
    // premultiplied). The input must hold rows of the rectangle's width for the image's full
    // height.
    bool writePixels(const QByteArray& source, bool bgrOrder, bool fourBytes, bool wordAligned,
                     bool bottomUp, int32_t x = 0, int32_t y = 0, int32_t width = 0,
                     int32_t height = 0);
    // Makes target (created when empty) a copy of the image at |newWidth| x |newHeight|
    // (0: the image's size; negative: mirrored along that axis), with the image's alpha flag
    // and imageType and, with copyOriginal, its kept file bytes. Scaled copies are drawn over
    // what an existing target held. Nothing happens without an image or when target holds the
    // image itself; a size no image may have writes no pixel.
    void copyTo(std::unique_ptr<RasterImage>& target, int32_t newWidth = 0, int32_t newHeight = 0,
                bool copyOriginal = false);

    // Drawing. Draws the request's source area into its target rectangle on context (render)
    // or into another image's pixels (renderInto); see RenderRequest for the rules of each
    // member. The image itself is never changed, and an image is never drawn into itself.
    bool render(DeviceContext* context, const RenderRequest& request);
    bool renderInto(RasterImage& target, const RenderRequest& request);

    // The engine's own drawing steps, for render and the engine's copying members. They take
    // a settled request: the source area inside the image with positive sizes, mirroring only
    // in the target's signs, opacity 1 to 100 and lightness within -100..100.
    // Turned drawing: the bridge first, else sampled into a square image drawn unturned.
    bool renderTurned(DeviceContext* context, RasterImage* targetImage,
                      const RenderRequest& request);
    // Copies the source area flipped along each axis whose target size is negative into block
    // (or into target, which must be of the area's size); afterwards the request's source
    // corner is (0, 0), the target sizes are positive, and the lightness is applied to the copy
    // and reset. False when nothing is negative, or when the area or the target does not fit.
    bool mirrorPixels(RenderRequest& request, PixelBlock& block, RasterImage* target) const;
    // Resizes the source area (of input, or of the image when input is empty; 0 sizes mean the
    // image's) to |target.width| x |target.height| into output (without target: only what lies
    // right of and below the target's corner) or over the whole target; bilinear with
    // highQualityInterpolation, else nearest. The target sizes become the output's and the
    // lightness is applied to output and reset; False when the output would be empty.
    bool stretchPixels(PixelBlock& output, PixelBlock& input, RasterImage* target,
                       RenderRequest& request) const;
    // Composites source (or the image's pixels when empty) 1:1 from the request's source corner
    // over its target rectangle, on context or on targetImage, with the request's opacity,
    // grey scale and lightness. The block is emptied. False when nothing is left to draw or the
    // destination cannot be read.
    bool blendPixels(DeviceContext* context, PixelBlock& source, const RenderRequest& request,
                     RasterImage* targetImage) const;
    // With a source: block becomes its lightened copy (nothing happens when it has no image).
    // Without: block is lightened in place.
    static void adjustLightness(const RasterImage* source, float lightness, PixelBlock& block);
    // The pixels as a read-only view (empty without an image).
    PixelView pixelView() const;

    // Saving. saveBmp: a complete BMP file (32 bits a pixel as stored when hasAlpha, else 24
    // bits), rows bottom first. savePng: a complete PNG file from the engine's encoder, or from
    // the bridge's when the encoder cannot write (no zlib). Both give False without an image and
    // leave out alone then.
    bool saveBmp(QByteArray& out) const;
    bool savePng(QByteArray& out) const;
    // Paints squares of squareSize pixels, firstColor at the top left, alternating with
    // secondColor along rows and columns (colours 0x00BBGGRR), all opaque; hasAlpha becomes
    // False and imageType 64. False without an image or for a size below 1.
    bool paintCheckerboard(int32_t squareSize, int32_t firstColor, int32_t secondColor);

    // A new image: the picture's alpha blurred by a box of 2 * blurDepth + 1 pixels (blurDepth
    // clamped to 0..10) and filled with color (0x00BBGGRR), 2 * blurDepth wider and higher than
    // the picture; drawn blurDepth up and left of it, it lies centred under it. None without an
    // image or when the shadow is too large.
    std::unique_ptr<RasterImage> createDropShadow(int32_t blurDepth, int32_t color) const;
    // Makes the drop shadow and draws it at once on context with the request, whose target
    // sizes of 0 give the shadow's own size; the target corner is used as given. False without
    // an image or when the drawing fails.
    bool renderDropShadow(DeviceContext* context, int32_t blurDepth, int32_t color,
                          const RenderRequest& request) const;

    // The local files a drop or the clipboard offers (their URI list), in order. Dropped: False
    // when there is no data or it has no URI list, leaving fileNames alone. Pasted: the number
    // of names; 0 leaves fileNames alone.
    static bool droppedFileNames(const QMimeData* data, QStringList& fileNames);
    static int32_t pastedFileNames(QStringList& fileNames);

    // The area of the pixels that are not fully transparent, moved by the offsets: style 0 its
    // bounding box, 1 each row from its first to its last such pixel, 2 exactly. The whole image
    // when hasAlpha is False; empty without an image, for another style or without such pixels.
    QRegion createRegion(int32_t style, int32_t xOffset = 0, int32_t yOffset = 0) const;

    // Colour effects on the image's own pixels; False without an image. invertColours turns
    // each colour into its complement under the same alpha. makeColourTransparent clears the
    // pixels of the opaque colour (0x00BBGGRR), or with revert turns fully transparent pixels
    // into that colour. mirror flips left to right and/or top to bottom (False when neither is
    // asked).
    bool invertColours();
    bool makeColourTransparent(int32_t color, bool revert);
    bool mirror(bool leftToRight, bool topToBottom);

  private:
    // The load behind the loaders: empties the image, then offers the data to the readers of
    // ImageFormatReader::table() and, when none made an image of it, to the Qt bridge.
    bool loadFrom(ImageLoad& load, bool keepSourceBytes);
    // render and renderInto: a targetImage is drawn on through its own context or its pixels,
    // and context is then not used.
    bool draw(DeviceContext* context, RasterImage* targetImage, RenderRequest request);
    void releaseOwnContext();
    // create without clearing the pixels, for a caller that writes every one of them.
    bool createUnfilled(int32_t width, int32_t height);

    std::vector<uint8_t, UnfilledAllocator<uint8_t>> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_hasAlpha = false;
    int32_t m_imageType = 0;
    int32_t m_bridgeToken = 0;
    int32_t m_capabilityFlags = 0;
    bool m_highQualityInterpolation = false;
    bool m_keepsOwnContext = false;
    QByteArray m_originalBytes;
    QByteArray m_metafileSource;
    std::unique_ptr<DeviceContext> m_ownContext;
    bool m_contextSelected = false; // the pixels are selected into m_ownContext
};

} // namespace korvane
