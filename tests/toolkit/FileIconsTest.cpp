/*
 * Checks what is reported about files on disk: their icon, display name, type name and kind of
 * executable. Each test writes small files into a temporary folder that disappears with the test,
 * then asks FileIcons about their paths. Icons are compared with what Qt's MIME database and icon
 * theme give for the same file, and executables are built byte by byte with just the header fields
 * that matter.
 */
#include "toolkit/FileIcons.h"
#include "toolkit/FileTypeIcon.h"
#include "toolkit/PictureLoader.h"

#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The file is closed when the local QFile goes out of scope, so its bytes are on disk before the
// caller uses the path. A failed open is reported with EXPECT because ASSERT cannot leave a
// function that returns a value.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Builds the smallest header needed to tell windowed from console programs. Only the low byte of
// the subsystem is written, so values must stay below 256.
QByteArray programHeader(quint16 subsystem) {
    QByteArray bytes(256, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[60] = char(128); // the PE header's offset
    bytes.replace(128, 4, QByteArray("PE\0\0", 4));
    // The subsystem field lies 68 bytes into the optional header, which follows the 4-byte
    // signature and the 20-byte file header: 128 + 24 + 68 = 220.
    bytes[128 + 24 + 68] = char(subsystem);
    return bytes;
}

TEST(FileIconsTest, IconsNamesAndTypes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString text = writeFile(folder, "notes.txt", "hello");
    FileIcons icons;
    EXPECT_EQ(icons.Icon(folder.filePath("missing.txt")).Type(), Picture::None);
    const Picture first = icons.Icon(text);
    const Picture second = icons.Icon(text);
    // Whether an icon exists depends on the machine's theme, so the size is checked only when
    // there is one.
    if (first.Type() != Picture::None) {
        EXPECT_EQ(first.pixelWidth(), 32);
        EXPECT_EQ(second.pixelWidth(), 32);
    }
    EXPECT_EQ(icons.DisplayName(text), "notes.txt");
    EXPECT_FALSE(icons.TypeName(text).isEmpty());
    EXPECT_EQ(icons.TypeName(folder.filePath("missing.txt")), "");
}

TEST(FileIconsTest, IconsComeFromTheIconThemeByTheFilesType) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileIcons icons;
    const QMimeDatabase database;
    QList<QImage> seen;
    for (const char* name : {"photo.png", "notes.txt", "song.mp3", "film.avi", "page.html"}) {
        // Every file holds the same single byte, so only the name's extension can tell the types
        // apart.
        const QString path = writeFile(folder, name, "x");
        const QString iconName = FileTypeIcon::iconName(path);
        ASSERT_FALSE(iconName.isEmpty())
            << name << ": no icon theme with file-type icons (scripts/setup installs one)";
        const QMimeType type = database.mimeTypeForFile(path);
        EXPECT_TRUE(iconName == type.iconName() || iconName == type.genericIconName()) << name;
        const QImage shown = PictureLoader::toImage(icons.Icon(path));
        // A theme may hand back a pixmap of another size than asked for, hence the scaling to 32 x
        // 32; one common pixel format keeps the comparison to the pixels themselves.
        const QImage themed = QIcon::fromTheme(iconName)
                                  .pixmap(32, 32)
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                  .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), themed) << name;
        for (const QImage& other : seen)
            EXPECT_NE(shown, other) << name << ": each type has an icon of its own";
        seen << shown;
    }
    // The extension alone is not enough: a file that does not exist gets no icon name.
    EXPECT_EQ(FileTypeIcon::iconName(folder.filePath("missing.png")), "");
}

TEST(FileIconsTest, ExecutableKinds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* name;
        QByteArray bytes;
        int kind;
    };
    QByteArray dos(64, '\0');
    dos[0] = 'M';
    dos[1] = 'Z';
    QByteArray farOffset = dos;
    // Byte 63 is the highest of the little-endian offset at 60, making it 0x7F000000 in a file of
    // 64 bytes. The reader must cope with finding nothing there and still answer 2, as for the
    // plain DOS header.
    farOffset[63] = char(0x7F); // an offset far beyond any real header
    const Case cases[] = {{"text", "plain text file", 0},
                          {"dos", dos, 2},
                          {"far offset", farOffset, 2},
                          {"windowed", programHeader(2), 1},
                          {"console", programHeader(3), 3}};
    FileIcons icons;
    for (const Case& c : cases)
        EXPECT_EQ(icons.ExeType(writeFile(folder, c.name, c.bytes)), c.kind) << c.name;
    EXPECT_EQ(icons.ExeType(folder.filePath("missing")), 0);
}

} // namespace
} // namespace korvane
