#pragma once

#include <QByteArray>

namespace korvane {

class PageSurface;

// Decoding ahead of a page's build: once the page file is there, the pictures its image and
// alpha-picture records name are looked up in the project archive and decoded on worker threads
// while the build makes the page's objects (PagePictures). A record's step takes its picture
// only by the identity of the member it reads itself, so a name guessed wrong here costs a
// decode and changes nothing the page shows.
namespace PagePicturePrefetch {

// Starts decoding the pictures of a page file, given as its bytes.
void start(PageSurface& window, const QByteArray& pageBytes);

} // namespace PagePicturePrefetch
} // namespace korvane
