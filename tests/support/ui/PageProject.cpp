/*
 * Gathers archive members in memory until build() packs them into one archive, while data files
 * are written to the folder at once. The constructor points PathResolver's process-wide
 * application folder at the temporary one and the destructor puts the old one back, so objects
 * whose lives overlap must end in reverse order.
 */
#include "support/ui/PageProject.h"

#include "core/PathResolver.h"

#include <QBuffer>

namespace korvane::test {

QString record(const QStringList& fields) {
    QStringList quoted;
    // value() gives an empty string past the end, so two fields yield twelve empty ones after
    // them; fields beyond the fourteenth are dropped.
    for (int i = 0; i < 14; ++i)
        quoted << u'"' + fields.value(i) + u'"';
    return quoted.join(u',');
}

PageProject::PageProject() : m_savedFolder(PathResolver::applicationFolder()) {
    PathResolver::setApplicationFolder(m_app.path());
}

PageProject::~PageProject() {
    PathResolver::setApplicationFolder(m_savedFolder);
}

void PageProject::page(const QString& page, const QStringList& records) {
    // The space before the dot belongs to the name: page "3" becomes "sys3 .esr".
    member(QStringLiteral("sys") + page + QStringLiteral(" .esr"),
           records.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

void PageProject::member(const QString& name, const QByteArray& bytes) {
    m_members.emplace_back(name, bytes);
}

QByteArray encodedImage(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void PageProject::memberImage(const QString& name, const QImage& image, const char* format) {
    member(name, encodedImage(image, format));
}

void PageProject::dataImage(const QString& relative, const QImage& image, const char* format) {
    dataFile(relative, encodedImage(image, format));
}

void PageProject::dataFile(const QString& relative, const QByteArray& bytes) {
    m_app.write(QStringLiteral("Data/") + relative, bytes);
}

void PageProject::build() {
    buildArchive(m_app.file(QStringLiteral("Korvane.dat")), m_members);
}

QString PageProject::appFolder() const {
    return PathResolver::applicationFolderWithSeparator();
}

} // namespace korvane::test
