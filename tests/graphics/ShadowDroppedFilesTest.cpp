// File names of drops and of the clipboard.

#include "graphics/RasterImage.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace korvane;

TEST(DroppedFileNames, LocalFilesInOrder) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt")),
                  QUrl(QStringLiteral("https://example.com/page")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/Übung/файл 名前.png"))});
    QStringList names{QStringLiteral("old")};
    ASSERT_TRUE(RasterImage::droppedFileNames(&data, names));
    EXPECT_EQ(names, (QStringList{QStringLiteral("/tmp/a b.txt"),
                                  QStringLiteral("/tmp/Übung/файл 名前.png")}));

    // A list of addresses only: a file list without names.
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/"))});
    ASSERT_TRUE(RasterImage::droppedFileNames(&web, names));
    EXPECT_TRUE(names.isEmpty());
}

TEST(DroppedFileNames, NothingToRead) {
    QStringList names{QStringLiteral("kept")};
    QMimeData text;
    text.setText(QStringLiteral("/tmp/a.txt"));
    EXPECT_FALSE(RasterImage::droppedFileNames(&text, names));
    EXPECT_FALSE(RasterImage::droppedFileNames(nullptr, names));
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});

    // Without a graphical application there is no clipboard to read.
    EXPECT_EQ(RasterImage::pastedFileNames(names), 0);
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});
}
