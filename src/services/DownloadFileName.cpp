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

QString limitedToMaxBytes(QString name) {
    while (name.toUtf8().size() > kMaxNameBytes) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
    }
    return name;
}

} // namespace

const QString& DownloadFileName::fallbackName() {
    static const QString name = QStringLiteral("download");
    return name;
}

QString DownloadFileName::fromAddress(const QString& address) {
    const QString name = limitedToMaxBytes(withoutUnsafeCharacters(lastSegment(address)));
    if (name.isEmpty() || name == u"." || name == u"..") return fallbackName();
    return name;
}

} // namespace korvane
