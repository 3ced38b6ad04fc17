#pragma once

#include <QtGlobal>

namespace korvane::ThumbnailWorkers {

// The workers that make the thumbnails of every gallery of the program: how many are making
// thumbnails now, and how many thumbnails they have begun since the program started.
int running();
qint64 begun();

} // namespace korvane::ThumbnailWorkers
