/*
 * Builds a renamed copy of an installed font: fc-match names the file, and the family name is
 * overwritten in its bytes as Latin-1 and as UTF-16.
 */
#include "support/ui/RenamedFont.h"

#include <QFile>
#include <QProcess>

namespace korvane::test {

namespace {

QByteArray utf16BigEndian(const QString& text) {
    QByteArray out;
    for (QChar c : text)
        out.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return out;
}

} // namespace

QByteArray renamedFont(const QString& family) {
    const QString from = QStringLiteral("DejaVu Sans");
    if (family.size() != from.size()) return {};
    QProcess match;
    match.start("fc-match", {"-f", "%{file}", "DejaVu Sans:style=Book"});
    if (!match.waitForFinished(10000)) return {};
    QFile file(QString::fromLocal8Bit(match.readAllStandardOutput()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    // Equal lengths keep the byte count (11 for 11 here, 22 for 22 below), so the font's table
    // offsets stay valid.
    bytes.replace(from.toLatin1(), family.toLatin1());
    bytes.replace(utf16BigEndian(from), utf16BigEndian(family));
    return bytes;
}

} // namespace korvane::test
