#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>

#include <cstdint>

namespace korvane {

class Form;

// A window's shape cut out of a key colour: the window keeps the pixels of its drawing that
// differ from the key colour.
class ColourKeyShape {
  public:
    // Gives the window the shape of its drawing without the pixels of keyColour, an RGB value
    // (0x00BBGGRR) as a pixel read returns it.
    void DoTransparency(Form& window, int32_t keyColour);
    // Cuts the window's shape from its drawing at its present size.
    static void cut(Form& window, int32_t keyColour);

    // The shape of the pixels of image, within the first size.width() columns and
    // size.height() rows, that differ from the key colour; built from runs of rows.
    static QRegion keyColourRegion(const QImage& image, int32_t keyColour, const QSize& size);
};

} // namespace korvane
