#pragma once

#include <QDir>

// The pictures of the demo's "Text" page: the 32 x 32 icons of the rows of its open list,
// written as PNG files row1.png to row3.png under Data/icons of the output folder. False when a
// file cannot be written.
namespace TextPageArt {

constexpr int kRows = 3;

bool write(const QDir& out);

} // namespace TextPageArt
