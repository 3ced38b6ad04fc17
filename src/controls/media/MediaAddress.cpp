/*
 * Turns texts that name media into a MediaAddress whose kind tells a web address, a pack member or
 * a file. Each reader tests a leading marker, then cuts out the piece it needs; player arguments
 * and record sources share packOrFile. The last two functions check text alone and never look at
 * the disc.
 */
#include "controls/media/MediaAddress.h"

#include "storage/PackReference.h"

#include <QStringList>

namespace korvane {

namespace {

const QString kPlayerSeparator = QStringLiteral("Url**#**URL");
const QString kPackMark = QStringLiteral("UPX#");

// The piece between the first and the second separator (the whole rest without a second one);
// no value without a first one.
std::optional<QString> secondPiece(const QString& text, const QString& separator) {
    const QStringList pieces = text.split(separator);
    if (pieces.size() < 2) return std::nullopt;
    return pieces.at(1);
}

MediaAddress packOrFile(const QString& text) {
    MediaAddress result;
    if (text.startsWith(kPackMark)) {
        // The tail from **qk** on is dropped before the split. "UPX#aUPX#b**qk**c" gives "", "a"
        // and "b", so the pack is "a" and the member "b"; a missing member becomes "".
        const QString reference = text.section(QStringLiteral("**qk**"), 0, 0);
        const QStringList pieces = reference.split(kPackMark);
        result.kind = MediaAddress::Kind::Pack;
        result.pack = pieces.value(1);
        result.member = pieces.value(2);
        return result;
    }
    result.kind = MediaAddress::Kind::File;
    result.address = text;
    return result;
}

} // namespace

MediaAddress MediaAddress::fromPlayerArgument(const QString& text) {
    // A bare "URL" passes this test too; having no second piece, it returns the result as
    // constructed.
    if (text.section(kPlayerSeparator, 0, 0) == QStringLiteral("URL")) {
        MediaAddress result;
        if (const auto address = secondPiece(text, kPlayerSeparator)) {
            result.kind = Kind::Web;
            result.address = *address;
        }
        return result;
    }
    return packOrFile(text);
}

MediaAddress MediaAddress::fromWebArgument(const QString& text) {
    MediaAddress result;
    if (text.section('#', 0, 0) == QStringLiteral("URL")) {
        if (const auto address = secondPiece(text, QStringLiteral("#"))) {
            result.kind = Kind::Web;
            result.address = *address;
        }
        return result;
    }
    // Packs are not recognised here: a text starting with UPX# becomes a file address whole.
    result.kind = Kind::File;
    result.address = text;
    return result;
}

MediaAddress MediaAddress::fromRecordSource(const QString& text) {
    const QString kind = text.left(3);
    // "fle#$#x" gives "x"; without the separator the source is empty.
    const QString source = text.section(QStringLiteral("#$#"), 1, 1);
    if (kind == QStringLiteral("url")) {
        MediaAddress result;
        result.kind = Kind::Web;
        result.address = source;
        return result;
    }
    if (kind == QStringLiteral("fle")) return packOrFile(source);
    return {};
}

QString MediaAddress::programFile(const QString& folderWithSeparator, const QString& relative) {
    QString normal = relative;
    normal.replace('\\', '/');
    const QStringList parts = normal.split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Whole parts are compared, after backslashes became slashes: "a\..\b" gives "", while
        // "a..b" passes.
        if (part.trimmed() == QStringLiteral("..")) return {};
    }
    return folderWithSeparator + relative;
}

bool MediaAddress::isSafeMemberName(const QString& name) {
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name.contains(':')) {
        return false;
    }
    return name.trimmed() != QStringLiteral("..") && name.trimmed() != QStringLiteral(".");
}

} // namespace korvane
