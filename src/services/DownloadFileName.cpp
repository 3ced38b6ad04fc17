#include "services/DownloadFileName.h"

#include <QUrl>

namespace korvane {

namespace {

// File systems limit a name to 255 bytes; a longer name would make the save fail.
constexpr qsizetype kMaxNameBytes = 255;

QString lastSegment(const QString& address) {
    const QUrl url(address, QUrl::TolerantMode);
    // Decoded so that "%2F" cannot smuggle a separator into the name: it becomes one and splits.
    const QString path = url.isValid() ? url.path(QUrl::FullyDecoded) : address;
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? path : path.mid(cut + 1);
}

QString withoutUnsafeCharacters(const QString& name) {
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == u'/' || c == u'\\') continue;
        clean.append(c);
    }
    return clean.trimmed();
}

// The longest start of the name whose UTF-8 form fits the limit, counted in one pass (a long
// address must not cost a new encoding per character dropped); a surrogate pair is kept or
// dropped whole.
QString limitedToMaxBytes(const QString& name) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < name.size() &&
                          QChar::isLowSurrogate(name.at(i + 1).unicode());
        const qsizetype width = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + width > kMaxNameBytes) return name.left(i);
        bytes += width;
        if (pair) ++i;
    }
    return name;
}

} // namespace

const QString& DownloadFileName::fallbackName() {
    static const QString name = QStringLiteral("download");
    return name;
}

QString DownloadFileName::fromAddress(const QString& address) {
    // Cutting the name to its limit may leave a blank at its end, which goes too.
    const QString name = limitedToMaxBytes(withoutUnsafeCharacters(lastSegment(address))).trimmed();
    if (name.isEmpty() || name == u"." || name == u"..") return fallbackName();
    return name;
}

} // namespace korvane
