#pragma once

#include <QByteArray>
#include <QString>

namespace korvane::test {

// A font file of a family no system has: the installed DejaVu Sans with every "DejaVu Sans" of
// its names (single-byte and UTF-16 big-endian) changed into `family`, which must have the same
// length (11 characters). Empty when no DejaVu Sans is installed.
QByteArray renamedFont(const QString& family);

} // namespace korvane::test
