#include "toolkit/FileIcons.h"

#include "core/PathResolver.h"
#include "toolkit/FileTypeIcon.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QtEndian>

namespace korvane {

Picture FileIcons::Icon(const QString& path) const {
    const QFileInfo info(PathResolver::resolve(path));
    if (!info.exists()) return Picture();
    const int size = IconType == 0 ? 32 : 16;
    // The theme's icon for the file's type; the style's generic icon only where no theme has one.
    QIcon icon = FileTypeIcon::icon(info.absoluteFilePath());
    if (icon.isNull()) icon = QFileIconProvider().icon(info);
    const QImage image = icon.pixmap(size, size).toImage();
    if (image.isNull()) return Picture();
    // A theme without this exact size gives its nearest smaller one: it is scaled up smoothly.
    return Picture::fromBitmap(
        image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QString FileIcons::DisplayName(const QString& path) const {
    const QFileInfo info(PathResolver::resolve(path));
    return info.exists() ? info.fileName() : QString();
}

QString FileIcons::TypeName(const QString& path) const {
    const QFileInfo info(PathResolver::resolve(path));
    if (!info.exists()) return QString();
    static const QMimeDatabase database;
    return database.mimeTypeForFile(info).comment();
}

int32_t FileIcons::ExeType(const QString& path) const {
    QFile file(PathResolver::resolve(path));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = file.read(64);
    if (head.size() < 64 || !head.startsWith("MZ")) return 0;
    const quint32 peOffset = qFromLittleEndian<quint32>(head.constData() + 60);
    // The program header lies within the first megabyte of any real program.
    if (peOffset < 64 || peOffset > (1u << 20) || !file.seek(qint64(peOffset))) return 2;
    const QByteArray pe = file.read(24 + 70);
    if (pe.size() < 24 + 70 || !pe.startsWith(QByteArray("PE\0\0", 4))) return 2;
    const quint16 subsystem = qFromLittleEndian<quint16>(pe.constData() + 24 + 68);
    return subsystem == 2 ? 1 : 3;
}

} // namespace korvane
