#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace korvane {

class DeviceContext;
class RasterImage;
struct RenderRequest;

// The engine's door to a general image decoder for the formats its own readers do not take
// (JPEG, TIFF, WebP and whatever else the system's Qt image plugins read), and its drawing with
// Qt's painter. A token says that the bridge was started for the caller; a caller without one
// (token 0) gets a start-up for the length of the call. The members keep no state between calls.
// PNG, GIF, ICO/CUR and BMP are left to the engine's readers.
class QtImageBridge {
  public:
    // Starts the bridge: True with a new token (never 0), False with token 0 when the bridge is
    // not present. A start-up holds nothing, so it needs no ending.
    static bool start(int32_t& token);
    // Whether the bridge is present and can start.
    static bool isAvailable();

    // Decodes the named file (when fileName is not empty) or the bytes into image as
    // premultiplied pixels; hasAlpha is set for a decoded format with an alpha channel and
    // imageType is 10. Data it cannot decode, or of a format the engine reads itself, leaves
    // image as it was and gives False.
    bool load(const QString& fileName, const QByteArray& bytes, RasterImage& image, int32_t token);

    // Encodes image as PNG with the general encoder, into the named file when fileName is not
    // empty, else into out (replaced by exactly the encoded bytes). False for an empty image or
    // when the bridge cannot start, leaving out alone; False when encoding fails, with out
    // emptied.
    bool savePng(const QString& fileName, QByteArray& out, const RasterImage& image, int32_t token);

    // Draws the request's source area of image (y from the top row) into its target rectangle
    // on context with Qt's painter. The request must be settled as RasterImage's drawing steps
    // take it: a negative target width or height mirrors (the source area is then measured in
    // the mirrored picture), the angle turns clockwise about the rectangle's centre, and a colour
    // matrix pass on a copy of the area gives grey scale, lightness and opacity (percent).
    // smooth resamples bilinearly, else by nearest pixel. image is never changed. Opacity 0
    // draws nothing and gives True; False when there is nothing to draw with or on.
    bool render(const RasterImage& image, DeviceContext* context, const RenderRequest& request,
                bool smooth, int32_t token);
};

} // namespace korvane
