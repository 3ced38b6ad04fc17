#pragma once

#include <QDir>

// The pictures of the demo's "Tiles" page, written as PNG members under archive/ of the output
// folder: the icons of its four tiles (9metro1.pic to 9metro4.pic) and, for each of its three
// picture buttons, the pictures shown with the pointer away, over it and pressing it
// (9p1Normal.pic, 9p1Over.pic, 9p1Down.pic ...). False when a file cannot be written.
namespace TilesPageArt {

bool write(const QDir& out);

} // namespace TilesPageArt
