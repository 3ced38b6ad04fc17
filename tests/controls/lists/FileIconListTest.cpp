#include "controls/lists/FileIconList.h"
#include "toolkit/FileIcons.h"
#include "toolkit/Twips.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

Picture squarePicture(int size, QColor colour) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return Picture::fromBitmap(image);
}

TEST(FileIconListTest, IconsStandOnTheRowFillAndAreCutAt32) {
    FileIconList list;
    list.Move(0, 0, float(Twips::fromPixels(150)), float(Twips::fromPixels(200)));
    list.show();
    list.setBackColor(0xFFFFFF);
    list.Color2 = 0x00FF00;
    list.setSelectBackColor(0xFF0000);
    list.AddItem("SMALL", "type", "", squarePicture(16, Qt::red));
    list.AddItem("NONE", "type", "", Picture());
    list.AddItem("LARGE", "type", "", squarePicture(48, Qt::red));
    list.setListIndex(1);
    const QImage& s = list.surface();
    EXPECT_EQ(s.pixel(2 + 5, 5 + 5), QColor(Qt::red).rgb());        // the small icon
    EXPECT_EQ(s.pixel(2 + 20, 5 + 20), QColor(0, 0, 255).rgb());    // selection around it
    EXPECT_EQ(s.pixel(2 + 5, 38 + 5 + 5), QColor(0, 255, 0).rgb()); // no icon: the stripe
    EXPECT_EQ(s.pixel(2 + 31, 75 + 5 + 31), QColor(Qt::red).rgb()); // cut at 32 x 32
    EXPECT_NE(s.pixel(2 + 33, 75 + 5 + 10), QColor(Qt::red).rgb());
}

TEST(FileIconListTest, SoftIconEdgesBlendWithTheRowWithoutAKeyColourFringe) {
    // Opaque red on the left, half-transparent red on the right, clear at the bottom.
    QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            icon.setPixel(x, y, x < 16 ? qRgba(255, 0, 0, 255) : qRgba(128, 0, 0, 128));
    FileIconList list;
    list.Move(0, 0, float(Twips::fromPixels(150)), float(Twips::fromPixels(100)));
    list.show();
    list.setBackColor(0xFFFFFF);
    list.AddItem("SOFT", "type", "", Picture::fromBitmap(icon));
    const QImage& s = list.surface();
    EXPECT_EQ(s.pixelColor(2 + 4, 5 + 4), QColor(Qt::red));
    const QColor soft = s.pixelColor(2 + 24, 5 + 4);
    EXPECT_EQ(soft.red(), 255);
    EXPECT_NEAR(soft.green(), 127, 2) << "red half over the white row, not over magenta";
    EXPECT_NEAR(soft.blue(), 127, 2);
    EXPECT_EQ(s.pixelColor(2 + 24, 5 + 28), QColor(Qt::white));
}

// The rows a page fills from a folder (see the page test of file lists) are items added with
// the desktop's type name and icon of each file; the list keeps them in their order.
TEST(FileIconListTest, KeepsTheItemsAddedWithTheDesktopsTypeNamesAndIcons) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"a.txt", "b.png"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    FileIcons icons;
    FileIconList list;
    for (const char* name : {"a.txt", "b.png"}) {
        const QString path = folder.filePath(name);
        list.AddItem(QString(name).toUpper(), icons.TypeName(path), "", icons.Icon(path));
    }
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.Caption(2), "B.PNG");
}

} // namespace
} // namespace korvane
