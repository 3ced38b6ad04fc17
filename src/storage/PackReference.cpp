/*
 * Takes "xUPX#aUPX#b" apart into pack "a" and member "b"; pieces after the third are dropped.
 */
#include "storage/PackReference.h"

#include <QStringList>

namespace korvane {

std::optional<PackReference> PackReference::parse(const QString& text) {
    if (!isPackReference(text)) return std::nullopt;
    const QStringList pieces = text.split(QStringLiteral("UPX#"));
    if (pieces.size() < 3) return std::nullopt;
    return PackReference{pieces.at(1), pieces.at(2)};
}

} // namespace korvane
