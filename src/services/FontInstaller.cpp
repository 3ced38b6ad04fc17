/*
 * Copies a project font into the user's fonts folder and registers it, or removes that copy again.
 * The source folder and file name must be set before install or uninstall can do anything. Both
 * methods compare contents before they rely on or delete a file that is already in the fonts
 * folder.
 */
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

// Holds the override in a function-local static, which is shared by all instances. Each
// constructor reads it once, so a later change affects only installers created afterwards.
QString& fontsFolderOverride() {
    static QString folder;
    return folder;
}

// Compares sizes first, then contents in blocks of 65,536 bytes. A file that cannot be opened
// counts as different, and two empty files count as equal.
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

void FontInstaller::setSourceFolder(const QString& path) {
    m_sourceFolder = path.trimmed();
    // An empty path becomes "\" here, so m_sourceFolder is empty only while this setter has not
    // been called.
    if (!m_sourceFolder.endsWith(u'\\')) m_sourceFolder += u'\\';
}

void FontInstaller::setFontFile(const QString& name) {
    m_fontFile = name.trimmed();
}

void FontInstaller::install() {
    if (m_fontFile.isEmpty() || m_sourceFolder.isEmpty() ||
        !PathText::FileExists(m_sourceFolder + m_fontFile))
        return;
    // The file name comes from the project; only a plain name may choose the target.
    if (m_fontFile.contains(u'/') || m_fontFile.contains(u'\\') || m_fontFile == u"." ||
        m_fontFile == u"..")
        return;
    const QString source = PathResolver::resolve(m_sourceFolder + m_fontFile);
    // Registration falls back to the source path: it stays in use when there is no fonts folder,
    // the copy fails, or the name is taken by a different font.
    QString registered = source;
    if (!m_fontsFolder.isEmpty() && QDir().mkpath(m_fontsFolder)) {
        const QString target = QDir(m_fontsFolder).filePath(m_fontFile);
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

void FontInstaller::uninstall(bool deleteCopy) {
    if (m_fontFile.isEmpty() || m_fontsFolder.isEmpty()) return;
    const QString target = QDir(m_fontsFolder).filePath(m_fontFile);
    if (!deleteCopy || m_sourceFolder.isEmpty()) return;
    const QString source = PathResolver::resolve(m_sourceFolder + m_fontFile);
    // The comparison needs a readable source. Once the project's font is gone, the copy can no
    // longer be recognised and stays in place.
    if (QFileInfo::exists(target) && sameContent(source, target)) QFile::remove(target);
}

} // namespace korvane
