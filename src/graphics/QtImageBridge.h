#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace korvane {

class DeviceContext;
class RasterImage;

// The engine's door to a general image decoder for the formats its own readers do not take
// (JPEG, TIFF, WebP and whatever else the system's Qt image plugins read). It stands where the
// design has GDI+: a token says whether the decoder is "started" for the caller, and the members
// keep no state between calls. PNG, GIF, ICO/CUR and BMP are left to the engine's readers.
class QtImageBridge {
  public:
    // True when the decoder can be used on this system; the token of the start-up is written to
    // gdiToken and, without KeepToken, given up again before the call returns.
    bool isGDIplusOk(int32_t& gdiToken, bool KeepToken);

    // Decodes the named file (when FileName is not empty) or the bytes into cHost as
    // premultiplied pixels; Alpha is set for a decoded format with an alpha channel and
    // ImageType is 10. Data it cannot decode, or of a format the engine reads itself, leaves cHost
    // as it was and gives False.
    bool LoadPicture(const QString& FileName, const QByteArray& inStream, RasterImage& cHost,
                     int32_t GlobalToken);

    // Encodes cHost as PNG with the general encoder, into the named file when FileName is not
    // empty, else into outStream (replaced by exactly the encoded bytes). False for an empty
    // cHost or when no encoder can be started, leaving outStream alone; False when encoding
    // fails, with outStream emptied.
    bool SaveToPNG(const QString& FileName, QByteArray& outStream, const RasterImage& cHost,
                   int32_t GlobalToken);

    // Draws the source area of cHost (Y from the top row) into the rectangle of hDC with Qt's
    // painter: a negative DestWidth or DestHeight mirrors (the source area is then measured in
    // the mirrored picture), Angle turns clockwise about the rectangle's centre, HighQuality
    // resamples smoothly (else nearest pixel), and a colour matrix pass on a copy of the area
    // gives grey scale, lightness (-100..100) and opacity (percent). cHost is never changed.
    // Opacity 0 draws nothing and gives True; False when there is nothing to draw with or on.
    bool RenderGDIplus(const RasterImage& cHost, DeviceContext* hDC, float Angle, int32_t Opacity,
                       int32_t DestX, int32_t DestY, int32_t DestWidth, int32_t DestHeight,
                       int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                       bool HighQuality, int32_t GrayScale, int32_t GlobalToken,
                       float LightAdjustment);

    // Starts the decoder into Token (True on success), or with ShutDown ends the start-up that
    // Token names (always False).
    static bool InitializeGDIplus(int32_t& Token, bool ShutDown);
};

} // namespace korvane
