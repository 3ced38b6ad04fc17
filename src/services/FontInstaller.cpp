#include "services/FontInstaller.h"

#include "core/PathResolver.h"
#include "core/PlatformServices.h"
#include "services/PathText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvane {

namespace {

QString& fontsFolderOverride() {
    static QString folder;
    return folder;
}

bool sameContent(const QString& a, const QString& b) {
    QFile left(a);
    QFile right(b);
    if (!left.open(QIODevice::ReadOnly) || !right.open(QIODevice::ReadOnly) ||
        left.size() != right.size())
        return false;
    while (!left.atEnd()) {
        if (left.read(1 << 16) != right.read(1 << 16)) return false;
    }
    return true;
}

} // namespace

FontInstaller::FontInstaller() {
    if (!fontsFolderOverride().isEmpty()) {
        m_fontsFolder = fontsFolderOverride();
    } else {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        m_fontsFolder = data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("fonts"));
    }
}

void FontInstaller::setFontsFolderForTesting(const QString& folder) {
    fontsFolderOverride() = folder;
}

void FontInstaller::setPathTTF(const QString& path) {
    m_path = path.trimmed();
    if (!m_path.endsWith(u'\\')) m_path += u'\\';
}

void FontInstaller::setFicheroTTF(const QString& name) {
    m_file = name.trimmed();
}

void FontInstaller::Instalar() {
    if (m_file.isEmpty() || m_path.isEmpty() || !PathText::FileExists(m_path + m_file)) return;
    // The file name comes from the project; only a plain name may choose the target.
    if (m_file.contains(u'/') || m_file.contains(u'\\') || m_file == u"." || m_file == u"..")
        return;
    const QString source = PathResolver::resolve(m_path + m_file);
    QString registered = source;
    if (!m_fontsFolder.isEmpty() && QDir().mkpath(m_fontsFolder)) {
        const QString target = QDir(m_fontsFolder).filePath(m_file);
        if (!QFileInfo::exists(target)) {
            if (QFile::copy(source, target)) registered = target;
        } else if (sameContent(source, target)) {
            registered = target;
        }
        // Otherwise the name belongs to another font: it stays, and the project's font is used
        // from the project's own folder.
    }
    PlatformServices::current().registerFont(registered);
}

void FontInstaller::Desinstalar(bool BorrarFichero) {
    if (m_file.isEmpty() || m_fontsFolder.isEmpty()) return;
    const QString target = QDir(m_fontsFolder).filePath(m_file);
    if (!BorrarFichero || m_path.isEmpty()) return;
    const QString source = PathResolver::resolve(m_path + m_file);
    if (QFileInfo::exists(target) && sameContent(source, target)) QFile::remove(target);
}

} // namespace korvane
