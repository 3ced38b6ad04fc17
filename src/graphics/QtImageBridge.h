#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace korvane {

class DeviceContext;
class RasterImage;
struct RenderRequest;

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

    // Draws the request's source area of cHost (y from the top row) into its target rectangle on
    // hDC with Qt's painter. The request must be settled as RasterImage's drawing steps take it:
    // a negative target width or height mirrors (the source area is then measured in the
    // mirrored picture), the angle turns clockwise about the rectangle's centre, and a colour
    // matrix pass on a copy of the area gives grey scale, lightness and opacity (percent).
    // HighQuality resamples smoothly, else by nearest pixel. cHost is never changed. Opacity 0
    // draws nothing and gives True; False when there is nothing to draw with or on.
    bool render(const RasterImage& cHost, DeviceContext* hDC, const RenderRequest& request,
                bool HighQuality, int32_t GlobalToken);

    // Starts the decoder into Token (True on success), or with ShutDown ends the start-up that
    // Token names (always False).
    static bool InitializeGDIplus(int32_t& Token, bool ShutDown);
};

} // namespace korvane
