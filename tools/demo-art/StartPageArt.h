#pragma once

#include <QDir>

// The pictures of the demo's start page: its soft-edged logo, its page-link buttons and its small
// animation.
namespace StartPageArt {

// Writes the start page's archive members into OUT/archive; false when one cannot be written.
bool write(const QDir& out);

} // namespace StartPageArt
