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

TEST(FileIconListTest, FilledFromAFolderWithTheDesktopsIcons) {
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
