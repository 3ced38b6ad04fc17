/*
 * Writes small bitmap, icon and cursor files into a temporary folder and loads them back as
 * pictures, as mouse cursors and as window icons. The results are checked by type, size, hot spot
 * and a sample pixel, and a file that cannot be loaded has to give an empty result. The cursor
 * test then carries a loaded icon through one label's properties into another.
 */
#include "toolkit/PictureLoader.h"
#include "toolkit/IconFiles.h"
#include "toolkit/Label.h"

#include "support/TestSupport.h"
#include "toolkit/IconFixture.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace korvane {
namespace {

QByteArray bmpBytes(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which is declared first so that it outlives the
    // buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

TEST(PictureLoader, BitmapsIconsAndFailures) {
    test::TempFolder folder;
    const QString bmp = folder.write("Pic.bmp", bmpBytes(96, 48, Qt::red));
    const QString ico = folder.write("c.ico", test::solidIconFile(32, 0xFF00FF00));

    // The file was written as "Pic.bmp", so on a case-sensitive file system this load succeeds
    // only if the name is matched without regard to case.
    const auto picture = PictureLoader::LoadPicture(folder.path() + "/pic.BMP");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Type(), Picture::Bitmap);
    // Sizes are in hundredths of a millimetre: at 96 pixels an inch, 96 pixels are 2540 and 48 are
    // 1270.
    EXPECT_EQ(picture->Width(), 2540);
    EXPECT_EQ(picture->Height(), 1270);
    EXPECT_EQ(PictureLoader::toImage(*picture).pixelColor(5, 5), QColor(Qt::red));

    const auto icon = PictureLoader::LoadPicture(ico);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->Type(), Picture::Icon);
    EXPECT_EQ(icon->pixelWidth(), 32);
    EXPECT_EQ(PictureLoader::toImage(*icon).pixelColor(3, 3), QColor(0, 255, 0));

    EXPECT_EQ(PictureLoader::LoadPicture("")->Type(), Picture::None);
    EXPECT_FALSE(PictureLoader::LoadPicture(folder.file("missing.bmp")).has_value());
    EXPECT_FALSE(PictureLoader::LoadPicture(folder.write("junk.bmp", QByteArray(200, 'x'))));
    Q_UNUSED(bmp);
}

TEST(PictureLoader, CursorsFromIconAndCursorFiles) {
    test::TempFolder folder;
    const QString ico = folder.write("3P2lecur.ico", test::solidIconFile(32, 0xFF0000FF));
    const QString cur = folder.write("hand.cur", test::solidIconFile(32, 0xFF0000FF, true, 5, 7));

    const auto fromIcon = IconFiles::cursorFromFile(ico);
    ASSERT_TRUE(fromIcon.has_value());
    // An icon file names no hot spot, so the middle of its 32 pixels is expected; the cursor file
    // below carries its own, 5 and 7.
    EXPECT_EQ(fromIcon->hotSpot(), QPoint(16, 16));
    const auto fromCursor = IconFiles::cursorFromFile(cur);
    ASSERT_TRUE(fromCursor.has_value());
    EXPECT_EQ(fromCursor->hotSpot(), QPoint(5, 7));
    EXPECT_FALSE(IconFiles::cursorFromFile(folder.file("none.ico")).has_value());

    Label label;
    EXPECT_TRUE(label.setMousePointer(99));
    EXPECT_TRUE(label.loadMouseIcon(ico));
    EXPECT_EQ(label.MouseIcon().Type(), Picture::Icon);
    EXPECT_EQ(label.cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(label.loadMouseIcon(folder.file("none.ico")));
    // A failed load leaves the icon loaded before in place.
    EXPECT_EQ(label.MouseIcon().Type(), Picture::Icon);
    // The icon as a late-bound picture value, the way a template's settings are copied.
    Label copy;
    EXPECT_TRUE(copy.letProperty("MouseIcon", *label.getProperty("MouseIcon")));
    EXPECT_EQ(copy.MouseIcon().pixelWidth(), 32);

    EXPECT_FALSE(IconFiles::iconFromFile(ico).isNull());
    EXPECT_TRUE(IconFiles::iconFromFile(folder.file("none.ico")).isNull());
}

} // namespace
} // namespace korvane
