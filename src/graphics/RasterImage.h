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

class QFile;
class QMimeData;

namespace korvane {

class DeviceContext;
class ImageLoad;
class PixelBlock;
class Picture;
struct PixelView;

// The engine's image: 32 bits a pixel, premultiplied, bytes in the order blue, green, red, alpha,
// rows of Width * 4 bytes with the bottom picture row first in memory (the layout the readers,
// renderers and regions rely on). The object owns its pixel buffer.
class RasterImage {
  public:
    // Bits of capabilityFlags().
    enum Capability : int32_t {
        AlphaBlendFriendly = 1, // drawing may use the system's alpha blending
        GdiPlusEnabled = 2,     // the decoder for other formats may be used
        AlphaBlendUsable = 8,   // AlphaBlendFriendly can be switched on
        Win9xFamily = 16,       // no half-tone stretching
        NoGdiPlus = 32,         // GdiPlusEnabled can never be switched on
    };

    RasterImage();
    ~RasterImage();
    RasterImage(const RasterImage&) = delete;
    RasterImage& operator=(const RasterImage&) = delete;

    // Empties the image, then makes a fully transparent image of Width x |Height| pixels.
    bool InitializeDIB(int32_t Width, int32_t Height);
    // Empties the image (ImageType -1); kept original bytes go with the pixels.
    void DestroyDIB();
    // Makes every pixel transparent black, keeping the size.
    void EraseDIB();

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t scanWidth() const { return m_width * 4; }
    // First pixel byte, that of the bottom row; null without an image.
    uint8_t* BitsPointer() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    const uint8_t* BitsPointer() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    // Non-zero while the object holds an image.
    intptr_t Handle() const {
        return m_pixels.empty() ? 0 : reinterpret_cast<intptr_t>(m_pixels.data());
    }

    bool Alpha() const { return m_alpha; }
    void SetAlpha(bool value) { m_alpha = value; }
    int32_t ImageType() const { return m_imageType; }
    void SetImageType(int32_t value) { m_imageType = value; }
    int32_t gdiToken() const { return m_gdiToken; }
    void setGdiToken(int32_t value) { m_gdiToken = value; }

    bool HighQualityInterpolation() const { return m_highQuality; }
    void setHighQualityInterpolation(bool value) { m_highQuality = value; }
    // Whether the drawing context over the pixels is kept between drawings. False gives the
    // context up at once; True makes one when the object holds an image.
    bool ManageOwnDC() const { return m_manageOwnDC; }
    void setManageOwnDC(bool bManage);
    // bLoad True: the object's own drawing context with its pixels selected (the same context on
    // every call; null without an image). False: deselects them again, and gives the context up
    // unless ManageOwnDC; the result is then null. Callers pair the two calls.
    DeviceContext* LoadDIBinDC(bool bLoad);

    int32_t capabilityFlags() const { return m_capabilityFlags; }
    bool isAlphaBlendFriendly() const { return (m_capabilityFlags & AlphaBlendFriendly) != 0; }
    void setIsAlphaBlendFriendly(bool enabled);
    bool isGDIplusEnabled() const { return (m_capabilityFlags & GdiPlusEnabled) != 0; }
    void setIsGDIplusEnabled(bool enabled);
    // Whether a zlib library can be loaded now; asked afresh on every call.
    bool isZlibEnabled() const;

    // Loading. Every load that reaches the readers empties the image first, so a failed load
    // leaves it empty (ImageType -1). iconCx and iconCy choose the entry of an icon or cursor file
    // (0 means 32), iconBitDepth its colour depth; SaveFormat keeps the source bytes.
    bool LoadPicture_File(const QString& FileName, int32_t iconCx = 0, int32_t iconCy = 0,
                          bool SaveFormat = false, int32_t iconBitDepth = 32);
    // Loads streamLength bytes from index streamStart (a start below 0 counts as 0, a length of 0
    // means to the end). A range shorter than 57 bytes or not inside the array is refused and the
    // image left as it was. The readers never write into the array.
    bool LoadPicture_Stream(QByteArray& inStream, int32_t iconCx = 0, int32_t iconCy = 0,
                            int32_t streamStart = 0, int32_t streamLength = 0,
                            bool SaveFormat = false, int32_t iconBitDepth = 32);
    // Converts a picture object (bitmap or icon); none or an empty one leaves the image empty.
    bool LoadPicture_StdPicture(const Picture* Picture);
    // Loads the bitmap the clipboard offers; without one the image is left as it was.
    bool LoadPicture_ClipBoard();
    // Loads the kept original bytes again, for instance to pick another entry of an icon file.
    bool LoadPicture_FromOrignalFormat(int32_t iconCx, int32_t iconCy, int32_t iconBitDepth);
    bool GetOrginalFormat(QByteArray& outStream) const;
    void SetOriginalFormat(const QByteArray& bytes) { m_originalBytes = bytes; }
    // For a picture from an icon or cursor file: one entry per image of the kept file, each
    // {width, height, bits per pixel, colour count}. Returns the count; 0 leaves sizeArray alone.
    int32_t SourceIconSizes(std::vector<std::array<int32_t, 4>>& sizeArray) const;

    // Pixel access; X and Y count from the left column and the top row.
    // The colour as 0x00BBGGRR (taken out of premultiplication unless asPreMultiplied) and its
    // alpha in AlphaValue; -1 (alpha 0) outside the image.
    int32_t GetPixel(int32_t X, int32_t Y, int32_t& AlphaValue, bool asPreMultiplied) const;
    // Copies a rectangle out in the chosen layout (a size of 0 reaches the image's edge). A
    // two-dimensional array has the same bytes as a flat one, row after row. False without an
    // image, for a negative position, or for a rectangle that holds no pixel.
    bool GetDIBbits(QByteArray& outStream, bool as2dArray, bool asBGRformat, bool as32bpp,
                    bool asWordAligned, bool asBottomUp, int32_t X = 0, int32_t Y = 0,
                    int32_t Width = 0, int32_t Height = 0, bool asPreMultiplied = true) const;
    // Copies pixels in from the chosen layout, then settles the alpha (straight alpha is
    // premultiplied). The input must hold rows of the rectangle's width for the image's full
    // height.
    bool SetDIBbits(const QByteArray& inStream, bool isBGRformat, bool is32bpp, bool isWordAligned,
                    bool isBottomUp, int32_t dstx = 0, int32_t dsty = 0, int32_t dstwidth = 0,
                    int32_t dstheight = 0);
    // Makes cDIBclass (created when empty) a copy of the image at |newWidth| x |newHeight|
    // (0: the image's size; negative: mirrored along that axis), with the image's Alpha and
    // ImageType and, with CopyOriginalFormat, its kept file bytes. Scaled copies are drawn over
    // what an existing target held. Nothing happens without an image or when cDIBclass holds
    // the image itself; a size no image may have writes no pixel.
    void CopyImageTo(std::unique_ptr<RasterImage>& cDIBclass, int32_t newWidth = 0,
                     int32_t newHeight = 0, bool CopyOriginalFormat = false);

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
    // HighQualityInterpolation, else nearest. The target sizes become the output's and the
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

    // Saving. SaveToStream: a complete BMP file (32 bits a pixel as stored when Alpha, else 24
    // bits), rows bottom first. SaveToStream_PNG: a complete PNG file from the engine's encoder,
    // or from the bridge's when the encoder cannot write (no zlib). Both give False without an
    // image and leave outStream alone then.
    bool SaveToStream(QByteArray& outStream) const;
    bool SaveToStream_PNG(QByteArray& outStream) const;
    // Paints squares of CheckerSize pixels, FirstColor at the top left, alternating with
    // SecondColor along rows and columns (colours 0x00BBGGRR), all opaque; Alpha becomes False
    // and ImageType 64. False without an image or for a size below 1.
    bool CreateCheckerBoard(int32_t CheckerSize, int32_t FirstColor, int32_t SecondColor);

    // A new image: the picture's alpha blurred by a box of 2 * blurDepth + 1 pixels (blurDepth
    // clamped to 0..10) and filled with Color (0x00BBGGRR), 2 * blurDepth wider and higher than
    // the picture; drawn blurDepth up and left of it, it lies centred under it. None without an
    // image or when the shadow is too large.
    std::unique_ptr<RasterImage> CreateDropShadow(int32_t blurDepth, int32_t Color) const;
    // Makes the drop shadow and draws it at once on context with the request, whose target
    // sizes of 0 give the shadow's own size; the target corner is used as given. False without
    // an image or when the drawing fails.
    bool renderDropShadow(DeviceContext* context, int32_t blurDepth, int32_t color,
                          const RenderRequest& request) const;

    // The local files a drop or the clipboard offers (their URI list), in order. Dropped: False
    // when there is no data or it has no URI list, leaving fileNames alone. Pasted: the number
    // of names; 0 leaves ListOfFiles alone.
    static bool GetDroppedFileNames(const QMimeData* data, QStringList& fileNames);
    static int32_t GetPastedFileNames(QStringList& ListOfFiles);

    // The area of the pixels that are not fully transparent, moved by the offsets: Style 0 its
    // bounding box, 1 each row from its first to its last such pixel, 2 exactly. The whole image
    // when Alpha is False; empty without an image, for another style or without such pixels.
    QRegion CreateRegion(int32_t Style, int32_t xOffset = 0, int32_t yOffset = 0) const;

    // Colour effects on the image's own pixels; False without an image. Inverse turns each
    // colour into its complement under the same alpha. MakeTransparent clears the pixels of the
    // opaque colour TransparentColor (0x00BBGGRR), or with Revert turns fully transparent pixels
    // into that colour. MirrorImage flips left to right and/or top to bottom (False when
    // neither is asked).
    bool MakeImageInverse();
    bool MakeTransparent(int32_t TransparentColor, bool Revert);
    bool MirrorImage(bool MirrorAxisX, bool MirrorAxisY);

  private:
    // The load behind the loaders: empties the image, then offers the data to the readers of
    // ImageFormatReader::table() and, when none made an image of it, to the Qt bridge.
    bool loadFrom(ImageLoad& load, bool keepSourceBytes);
    // render and renderInto: a targetImage is drawn on through its own context or its pixels,
    // and context is then not used.
    bool draw(DeviceContext* context, RasterImage* targetImage, RenderRequest request);
    void releaseOwnDC();
    // InitializeDIB without clearing the pixels, for a caller that writes every one of them.
    bool initializeUnfilled(int32_t width, int32_t height);

    std::vector<uint8_t, UnfilledAllocator<uint8_t>> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_alpha = false;
    int32_t m_imageType = 0;
    int32_t m_gdiToken = 0;
    int32_t m_capabilityFlags = 0;
    bool m_highQuality = false;
    bool m_manageOwnDC = false;
    QByteArray m_originalBytes;
    std::unique_ptr<DeviceContext> m_ownDC;
    bool m_dcSelected = false; // the pixels are selected into m_ownDC
};

} // namespace korvane
