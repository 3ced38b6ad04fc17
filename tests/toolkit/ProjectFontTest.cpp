#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/WidgetPlatformServices.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// A font file of a family no system has: an installed font with every "DejaVu Sans" of its
// names (single-byte and UTF-16 big-endian) changed into a name of the same length.
QByteArray renamedFont() {
    QProcess match;
    match.start("fc-match", {"-f", "%{file}", "DejaVu Sans:style=Book"});
    if (!match.waitForFinished(10000)) return {};
    QFile file(QString::fromLocal8Bit(match.readAllStandardOutput()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    const QString from = QStringLiteral("DejaVu Sans");
    const QString to = QStringLiteral("Korvane Tst");
    auto utf16 = [](const QString& text) {
        QByteArray out;
        for (QChar c : text)
            out.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return out;
    };
    bytes.replace(from.toLatin1(), to.toLatin1());
    bytes.replace(utf16(from), utf16(to));
    return bytes;
}

} // namespace

// A project font is usable by the program's text once the platform services register it.
TEST(ProjectFont, RegisteredFontServesALabel) {
    const QByteArray font = renamedFont();
    ASSERT_FALSE(font.isEmpty()) << "the test needs an installed DejaVu Sans (scripts/setup)";
    ASSERT_FALSE(QFontDatabase::families().contains("Korvane Tst"));
    test::TempFolder folder;
    const QString path = folder.write("korvane-test.ttf", font);

    WidgetPlatformServices services;
    ASSERT_TRUE(services.registerFont(path));
    EXPECT_TRUE(QFontDatabase::families().contains("Korvane Tst"));

    Form form;
    auto* label = new Label(&form);
    label->setFontName("Korvane Tst");
    EXPECT_EQ(QFontInfo(label->font()).family(), "Korvane Tst");
    EXPECT_FALSE(services.registerFont(folder.write("broken.ttf", "not a font")));
}
