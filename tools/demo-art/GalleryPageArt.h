#pragma once

#include <QDir>
#include <QImage>
#include <QString>

// The pictures of the demo's "Gallery" page: landscape photos for its slide show and gallery.
namespace GalleryPageArt {

// How many photos the page shows, and the file name of photo n (1 to kPhotos).
constexpr int kPhotos = 6;
QString photoName(int n);
// Photo n: a sky, hills and a sun in the colours of its hour, 640 x 400 pixels.
QImage photo(int n);
// The slide-show window's music: a gentle tune written as a WAV file under the name the window
// plays, Data/slideshow.mp3 (the player recognises a WAV by its content, whatever its name).
bool writeMusic(const QDir& out);

} // namespace GalleryPageArt
