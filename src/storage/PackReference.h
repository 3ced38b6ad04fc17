#pragma once

#include <QString>

#include <optional>

namespace korvane {

// "UPX#" + pack file + "UPX#" + member: names a member of a resource pack that lies in the
// application folder. The text before the first "UPX#" is ignored.
struct PackReference {
    QString packName;
    QString memberName;

    static bool isPackReference(const QString& text) {
        return text.contains(QStringLiteral("UPX#"));
    }
    // Splits at "UPX#": piece 1 is the pack, piece 2 the member. No value when the text is no
    // reference or has too few pieces.
    static std::optional<PackReference> parse(const QString& text);
};

} // namespace korvane
