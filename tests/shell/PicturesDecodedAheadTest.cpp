#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "controls/pictures/AlphaPicture.h"
#include "support/MediaFixtures.h"
#include "support/MetafileBuilder.h"
#include "support/RecordingServices.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>

#include <memory>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QImage roundPicture(int seed) {
    QImage picture(90, 110, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor((seed * 70) % 256, 200 - seed * 9, 40 + seed * 13, 210));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(5, 10, 80, 90));
    return picture;
}

// An 8 x 4 GIF in four colours, one transparent (Qt writes no GIF). Its LZW codes start the
// table afresh every two pixels, so every code is three bits wide.
QByteArray gifPicture() {
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("08000400"
                               "81"
                               "0000"
                               "FF0000"
                               "00C000"
                               "2040FF"
                               "FFFFFF");
    gif += QByteArray::fromHex("21F904"
                               "01"
                               "0000"
                               "03"
                               "00");                     // index 3 transparent
    gif += QByteArray("\x21\xFE\x0Bpicture gif\x00", 16); // a comment
    gif += QByteArray::fromHex("2C"
                               "00000000"
                               "08000400"
                               "00"
                               "02");
    std::vector<int> codes;
    for (int i = 0; i < 32; i += 2)
        codes.insert(codes.end(), {4, (i / 2 + i / 8) % 4, (i / 2 + 1) % 4});
    codes.push_back(5);
    QByteArray packed;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        bits |= uint32_t(code) << count;
        count += 3;
        while (count >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) packed.append(char(bits & 0xFF));
    gif += char(packed.size()) + packed + '\0' + ';';
    return gif;
}

// A little-endian BMP header claiming a picture wider than any picture may be.
QByteArray oversizedBmp() {
    QByteArray bmp("BM");
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.append(char(value >> (8 * i)));
    };
    put(14 + 40 + 64, 4);
    put(0, 4);
    put(14 + 40, 4);
    put(40, 4);
    put(40000, 4); // width
    put(2, 4);     // height
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(64, 4);
    put(0, 4);
    put(0, 4);
    put(0, 4);
    put(0, 4);
    return bmp + QByteArray(64, '\x40');
}

// An alpha picture with a caption and a drop shadow, showing `member` (by the text's marker) or
// its default member when member is empty.
QString alphaRecord(int index, const QString& member) {
    const QString text = member.isEmpty()
                             ? QStringLiteral("Tip %1").arg(index)
                             : QStringLiteral("Tip %1#<File name>=# :").arg(index) + member;
    const QString settings = QStringList{"0",
                                         "0",
                                         QStringLiteral("Item %1").arg(index),
                                         "0",
                                         "DejaVu Sans",
                                         "8",
                                         "False",
                                         "False",
                                         "False",
                                         "True",
                                         "4210752",
                                         "2",
                                         "2",
                                         "2",
                                         "50",
                                         "0",
                                         "0"}
                                 .join(QStringLiteral("**qk**"));
    const int cell = index - 1;
    return record({"Aap", QString::number(index), text, QString::number(150 + (cell % 6) * 1500),
                   QString::number(150 + (cell / 6) * 1800), "1650", "1350", "False", "", "NULL",
                   "", "", "", settings});
}

QString imagePictureRecord(int index) {
    return record({"Image", QString::number(index), "", QString::number(150 + (index - 1) * 900),
                   "5700", "600", "600", "True", "", "", "", "True", "", "0"});
}

QString pageForm(const QString& caption) {
    return record({"Form", caption, "12648384**qk**255", "0", "0", "6750", "9300", "", "", "0", "",
                   "0", "0"});
}

// Page 1: alpha pictures of every kind of member (good pictures of each format, a member named
// twice, a missing one, broken and oversized pictures, an icon, a default member) and picture
// objects; page 2 plain, to go away and back.
void addPages(PageProject& project) {
    project.member("a.png", encodedImage(roundPicture(1), "PNG"));
    project.member("b.gif", gifPicture());
    project.member("c.bmp", encodedImage(roundPicture(3), "BMP"));
    project.member("d.jpg",
                   encodedImage(roundPicture(4).convertToFormat(QImage::Format_RGB32), "JPG"));
    const QByteArray png = encodedImage(roundPicture(5), "PNG");
    project.member("broken.png", png.left(png.size() / 2));
    project.member("huge.bmp", oversizedBmp());
    project.member("e.ico", encodedImage(roundPicture(6).scaled(32, 32), "ICO"));
    project.member("logo.wmf", WmfBuilder(QRect(0, 0, 1000, 1000), 1000)
                                   .window(QRect(0, 0, 1000, 1000))
                                   .solidBrush(0x0000FF)
                                   .select(0)
                                   .rectangle(QRect(100, 200, 700, 500))
                                   .bytes());
    project.member("1aap10.pic", encodedImage(roundPicture(7), "PNG"));
    project.member("1p1.pic", encodedImage(roundPicture(8), "PNG"));
    project.member("1p2.pic", png.left(200));
    project.member("1p4.pic",
                   encodedImage(roundPicture(9).convertToFormat(QImage::Format_RGB32), "JPG"));
    const QStringList members{"a.png",    "b.gif", "c.bmp",    "d.jpg", "missing.png", "broken.png",
                              "huge.bmp", "e.ico", "logo.wmf", "",      "a.png"};
    QStringList page{pageForm("Pictures")};
    for (int i = 1; i <= members.size(); ++i)
        page << alphaRecord(i, members[i - 1]);
    for (int i = 1; i <= 4; ++i)
        page << imagePictureRecord(i);
    project.page("1", page);
    project.page("2", {pageForm("Plain")});
}

// What page 1 shows: the whole window and each alpha picture's own drawing.
struct Shown {
    QImage window;
    std::vector<QImage> pictures;
};

Shown shown(MainWindow& window) {
    Shown result;
    result.window = window.grab().toImage();
    for (int i = 1; i <= 11; ++i) {
        AlphaPicture* picture = window.alphaPictures(i);
        result.pictures.push_back(picture ? picture->grabPicture() : QImage());
    }
    return result;
}

void expectSame(const Shown& actual, const Shown& expected, const char* what) {
    EXPECT_TRUE(actual.window == expected.window) << what << ": the window";
    for (size_t i = 0; i < expected.pictures.size(); ++i)
        EXPECT_TRUE(actual.pictures[i] == expected.pictures[i])
            << what << ": alpha picture " << i + 1;
}

} // namespace

// A page shows the same pixels whether its pictures were decoded in their records' steps,
// decoded ahead on worker threads, or kept from an earlier visit: for good pictures of each
// format, a member named twice, and the failures (missing, broken, oversized) alike.
TEST(PicturesDecodedAhead, PageShowsTheSamePixelsWithAndWithoutThem) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    addPages(project);
    project.build();

    Shown inSteps;
    {
        MainWindow window;
        window.pagePictures.setEnabled(false);
        window.Load();
        ASSERT_TRUE(window.lastBuildSucceeded());
        inSteps = shown(window);
        EXPECT_EQ(window.pagePictures.cache().keptCount(), 0);
    }
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    expectSame(shown(window), inSteps, "decoded ahead");
    // a, b, c, d, the default member and the two picture objects' good pictures; the metafile is
    // drawn where it is shown, at its control's size.
    EXPECT_EQ(window.pagePictures.cache().keptCount(), 7) << "the pictures went the new way";

    window.pageNumber.setText("2");
    ASSERT_TRUE(window.lastBuildSucceeded());
    window.pageNumber.setText("1");
    ASSERT_TRUE(window.lastBuildSucceeded());
    expectSame(shown(window), inSteps, "kept from the first visit");
}

// A page whose opening actions leave it at once, while pictures it named may still be decoding:
// the page it goes to shows right, and no thread of the decoding outlives the window.
TEST(PicturesDecodedAhead, PageLeftAtOnceShowsTheNextPageRight) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    QStringList second{pageForm("Passing"), openingRecord("jump***Sepa***Third")};
    QStringList third{pageForm("Arrived")};
    for (int i = 1; i <= 30; ++i) {
        project.member(QStringLiteral("2aap%1.pic").arg(i), encodedImage(roundPicture(i), "PNG"));
        second << alphaRecord(i, QString());
    }
    // Records whose index is no element's: their pictures are decoded ahead but never taken,
    // so they may still be decoding when the page is left.
    const QByteArray large = encodedImage(roundPicture(3).scaled(700, 800), "PNG");
    for (int i = 40001; i <= 40020; ++i) {
        project.member(QStringLiteral("2aap%1.pic").arg(i), large);
        second << alphaRecord(i, QString());
    }
    for (int i = 1; i <= 6; ++i) {
        project.member(QStringLiteral("3aap%1.pic").arg(i),
                       encodedImage(roundPicture(i + 3), "PNG"));
        third << alphaRecord(i, QString());
    }
    project.page("1", {pageForm("Start")});
    project.page("2", second);
    project.page("3", third);
    project.dataFile("pageslist.pge",
                     "First*#qk#*xxxx1\r\nSecond*#qk#*xxxx2\r\nThird*#qk#*xxxx3\r\n");
    project.build();

    // Page 2's build ends after its opening actions, and page 3 is built from the event loop:
    // the page number names page 3 before its build has run, and the caption is page 3's once
    // it has.
    const auto goThroughSecond = [](MainWindow& window) {
        window.Load();
        window.onPageOpenTimer();
        window.runAction(QStringLiteral("jump***Sepa***Second"));
        waitUntil([&] { return window.windowTitle() == "Arrived"; });
    };
    Shown expected;
    {
        MainWindow window;
        window.pagePictures.setEnabled(false);
        goThroughSecond(window);
        ASSERT_EQ(window.pageNumber.Text(), "3");
        ASSERT_EQ(window.windowTitle(), "Arrived") << "page 3 is built";
        expected = shown(window);
    }
    {
        MainWindow window;
        goThroughSecond(window);
        ASSERT_EQ(window.pageNumber.Text(), "3");
        ASSERT_EQ(window.windowTitle(), "Arrived") << "page 3 is built";
        ASSERT_TRUE(window.lastBuildSucceeded());
        expectSame(shown(window), expected, "after passing page 2");
        EXPECT_TRUE(threadsNamed(PagePictures::kThreadName, true, 2000))
            << "the pictures were decoded ahead";
    }
    EXPECT_FALSE(threadsNamed(PagePictures::kThreadName, false, 2000));
}
