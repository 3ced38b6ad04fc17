/*
 * Builds small WMF and EMF pictures in memory, renders them with MetafileReader and judges the
 * result by its size and a few sampled pixels. The builders chain drawing records in playback
 * order, and bytes() gives the finished data, which goes straight to render() or through
 * RasterImage's loaders. Sample points lie well inside a shape or well outside it, so smoothed
 * edges do not matter, and an alpha of zero shows that nothing was drawn there. Later tests feed
 * in damaged records and overlong drawings, where what counts is that the reader comes back with a
 * bounded picture or none.
 */
#include "graphics/MetafileReader.h"
#include "graphics/RasterImage.h"
#include "support/MetafileBuilder.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The colour of a pixel with its alpha; transparent pixels compare as transparent black.
QColor at(const QImage& image, int x, int y) {
    // Both coordinates must lie inside the image, as pixelColor gives an invalid colour otherwise;
    // a wrong picture size can therefore also show up as a wrong colour.
    return image.pixelColor(x, y);
}

// Allows each channel to be off by at most 7, which leaves room for rounding in blending and
// premultiplied alpha. Against Qt::red a red of 248 passes and 247 fails. Alpha is compared too,
// so a transparent pixel never matches an opaque colour.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
           std::abs(a.blue() - b.blue()) < 8 && std::abs(a.alpha() - b.alpha()) < 8;
}

// A logo of 1 x 0.5 inch in units of 1/1000 inch: a red left half, a blue ellipse on the right.
QByteArray placeableLogo() {
    // Objects are numbered in order of creation: the red brush is 0, the pen 1 and the blue brush
    // 2. Creating another object earlier would shift the numbers that the select calls rely on.
    return WmfBuilder(QRect(0, 0, 1000, 500), 1000)
        .window(QRect(0, 0, 1000, 500))
        .solidBrush(0xFF0000)
        .pen(5, 0, 0x000000)
        .select(0)
        .select(1)
        .rectangle(QRect(0, 0, 500, 500))
        .solidBrush(0x0000FF)
        .select(2)
        .ellipse(QRect(500, 0, 500, 500))
        .bytes();
}

} // namespace

TEST(MetafileReaderTest, PlaceableMetafileDrawsAtItsFrameSizeOnTransparency) {
    // At 1000 units an inch, 1000 by 500 units become 96 by 48 pixels. Pixel 20 is then near unit
    // 208, inside the red half, and pixel (72, 24) is the centre of the ellipse at unit (750,
    // 250).
    const QImage picture = MetafileReader::render(placeableLogo());
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(96, 48)) << "one inch is 96 pixels";
    EXPECT_TRUE(near(at(picture, 20, 24), Qt::red));
    EXPECT_TRUE(near(at(picture, 72, 24), Qt::blue));
    // The corner belongs to the ellipse's bounding box but not to the ellipse, so this also
    // catches a shape filled as a rectangle.
    EXPECT_EQ(at(picture, 95, 0).alpha(), 0) << "outside the ellipse nothing is drawn";
}

TEST(MetafileReaderTest, EachKindTakesItsFrameFromWhereItKeepsIt) {
    // Without a placeable header the first window set is the frame, one unit a pixel.
    const QByteArray plain = WmfBuilder(QRect(), 0, false)
                                 .window(QRect(100, 100, 200, 50))
                                 .solidBrush(0x00FF00)
                                 .select(0)
                                 .rectangle(QRect(100, 100, 100, 50))
                                 .bytes();
    const QImage fromWindow = MetafileReader::render(plain);
    // The size is asserted, not just expected, because the pixel reads below need a picture at
    // least 151 pixels wide.
    ASSERT_EQ(fromWindow.size(), QSize(200, 50));
    // The window starts at (100, 100), so pixel (50, 25) is unit (150, 125), inside the rectangle,
    // while pixel 150 is unit 250, past its right edge at 200.
    EXPECT_TRUE(near(at(fromWindow, 50, 25), Qt::green));
    EXPECT_EQ(at(fromWindow, 150, 25).alpha(), 0);

    // An enhanced metafile's frame is in hundredths of a millimetre: 25.4 mm is 96 pixels.
    const QByteArray emf = EmfBuilder(QRect(0, 0, 2541, 1271))
                               .solidBrush(1, 0x00FF00)
                               .select(1)
                               .select(0x80000008) // the empty pen
                               .polygon16({{0, 0}, {48, 0}, {48, 48}, {0, 48}})
                               .bytes();
    const QImage fromFrame = MetafileReader::render(emf);
    // 2541 hundredths of a millimetre is 25.41 mm, or 96.04 pixels, and 1271 gives 48.04; both
    // come out as whole inches and half inches once the fraction is dropped.
    ASSERT_EQ(fromFrame.size(), QSize(96, 48));
    EXPECT_TRUE(near(at(fromFrame, 20, 20), Qt::green));
    EXPECT_EQ(at(fromFrame, 80, 20).alpha(), 0);

    // A frame far larger than any screen is drawn at the largest side allowed, in proportion.
    const QImage huge = MetafileReader::render(WmfBuilder(QRect(0, 0, 30000, 15000), 1).bytes());
    // At one unit an inch the frame would be 2,880,000 pixels wide. Width meets the limit first,
    // and the height follows at half of it to keep the 2 to 1 shape.
    EXPECT_EQ(huge.size(), QSize(MetafileReader::kMaxSide, MetafileReader::kMaxSide / 2));
}

TEST(MetafileReaderTest, BitmapsAndWorldTransformsAreDrawn) {
    // 40 units at 96 an inch make 40 pixels, so units and pixels agree here. The 2 by 2 bitmap is
    // stretched over pixels 10 to 29, which puts (20, 20) inside it and (5, 5) outside.
    const QByteArray withBitmap = WmfBuilder(QRect(0, 0, 40, 40), 96)
                                      .window(QRect(0, 0, 40, 40))
                                      .stretchDib(QRect(10, 10, 20, 20), 2, 2, 0xFF00FF)
                                      .bytes();
    const QImage bitmap = MetafileReader::render(withBitmap);
    EXPECT_TRUE(near(at(bitmap, 20, 20), Qt::magenta));
    EXPECT_EQ(at(bitmap, 5, 5).alpha(), 0);

    // EMF objects are created under a number the caller gives, here 1, unlike the WMF ones above.
    // The transform's words are floats in bit form: 0x3F800000 is 1.0 and 0x42400000 is 48.0.
    const QByteArray turned = EmfBuilder(QRect(0, 0, 2541, 2541))
                                  .solidBrush(1, 0xFF0000)
                                  .select(1)
                                  .select(0x80000008)
                                  // Moved 48 pixels to the right by the world transform.
                                  .record(35, {0x3F800000, 0, 0, 0x3F800000, 0x42400000, 0})
                                  .rectangle(QRect(0, 0, 48, 96))
                                  .bytes();
    const QImage moved = MetafileReader::render(turned);
    // The rectangle covers x from 0 to 48 before the move and 48 to 96 after it. Checking both
    // halves tells a moved rectangle from one drawn in place or drawn twice.
    EXPECT_EQ(at(moved, 20, 48).alpha(), 0);
    EXPECT_TRUE(near(at(moved, 70, 48), Qt::red));

    // Without an application there are no fonts: text is passed over, the rest is drawn.
    const QByteArray words = EmfBuilder(QRect(0, 0, 2541, 2541))
                                 .text(QPoint(4, 4), "Korvane")
                                 .solidBrush(1, 0x0000FF)
                                 .select(1)
                                 .rectangle(QRect(0, 0, 96, 96))
                                 .bytes();
    EXPECT_TRUE(near(at(MetafileReader::render(words), 48, 48), Qt::blue));
}

TEST(MetafileReaderTest, PictureBridgeLoadsMetafilesFromFilesAndBytes) {
    TempFolder folder;
    const QString path = folder.file("logo.wmf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(placeableLogo());
    // Closing flushes the buffered bytes to disk; loading before that could find a short or empty
    // file.
    file.close();

    RasterImage fromFile;
    ASSERT_TRUE(fromFile.loadFile(path));
    EXPECT_EQ(fromFile.width(), 96);
    EXPECT_EQ(fromFile.imageType(), 10);
    EXPECT_TRUE(fromFile.hasAlpha());
    int32_t alpha = 0;
    // The mask removes the top byte, leaving only the three colour channels. The comparison is
    // exact, so the point must stay in the solid part of the red half.
    EXPECT_EQ(fromFile.pixel(20, 24, alpha, false) & 0xFFFFFF, 0x0000FF) << "red, as 0x00BBGGRR";

    QByteArray bytes = EmfBuilder(QRect(0, 0, 2541, 2541))
                           .solidBrush(1, 0x0000FF)
                           .select(1)
                           .rectangle(QRect(0, 0, 96, 96))
                           .bytes();
    RasterImage fromBytes;
    ASSERT_TRUE(fromBytes.loadStream(bytes, 0, 0, 0, 0, true));
    EXPECT_EQ(fromBytes.height(), 96);
    QByteArray kept;
    EXPECT_TRUE(fromBytes.copyOriginalBytes(kept));
    EXPECT_EQ(kept, bytes) << "the source bytes are kept as they came";

    // The same bytes loaded above, so the refusal can only come from the switch and not from the
    // data.
    fromBytes.setBridgeEnabled(false);
    EXPECT_FALSE(fromBytes.loadStream(bytes)) << "metafiles come through the picture bridge";
}

// Each case is outside input that a player must refuse or cut short without reading past the
// data or looping.
TEST(MetafileReaderTest, BrokenAndHostileMetafilesEndCleanly) {
    const QByteArray logo = placeableLogo();
    struct Case {
        const char* name;
        QByteArray data;
    };
    // A reader that steps forward by the stated size would stay on this record for ever.
    QByteArray zeroSize = WmfBuilder(QRect(0, 0, 100, 100), 96).rawRecord(0, 0x041B, {}).bytes();
    QByteArray tooLong =
        WmfBuilder(QRect(0, 0, 100, 100), 96).rawRecord(0x7FFFFFFF, 0x0324, "\x10\x00").bytes();
    // The record claims 32000 points but carries the coordinates of one.
    QByteArray manyPoints =
        WmfBuilder(QRect(0, 0, 100, 100), 96).record(0x0324, {32000, 1, 1}).bytes();
    // Three polygons of 65535 points add up to 196605, more than 16 bits can hold, with a single
    // point behind them.
    QByteArray polyCounts = WmfBuilder(QRect(0, 0, 100, 100), 96)
                                .record(0x0538, {3, 65535, 65535, 65535, 1, 1})
                                .bytes();
    QByteArray restoreMuch = WmfBuilder(QRect(0, 0, 100, 100), 96)
                                 .record(0x0127, {-30000})
                                 .record(0x0127, {30000})
                                 .bytes();
    // The explicit length of 16 keeps the zero bytes inside the literal, where a plain conversion
    // would stop at the first one.
    QByteArray badDib = WmfBuilder(QRect(0, 0, 100, 100), 96)
                            .record(0x0F43, {0x20, 0xCC, 0, 1, 1, 0, 0, 10, 10, 0, 0},
                                    QByteArray("\x28\0\0\0\xFF\xFF\0\0\xFF\xFF\0\0\1\0\x18\0", 16))
                            .bytes();
    QByteArray emfBadCounts =
        EmfBuilder(QRect(0, 0, 2540, 2540))
            .record(91, {0, 0, 0, 0, 0x7FFFFFFF, 5, 1, 1})
            .record(84, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFF0, 0})
            .bytes();
    // 0x7FC00000 is a float NaN and 0x7F800000 is infinity, so comparisons and conversions to
    // whole numbers cannot be relied on after this transform.
    QByteArray emfNanTransform = EmfBuilder(QRect(0, 0, 2540, 2540))
                                     .record(35, {0x7FC00000, 0, 0, 0x7F800000, 0, 0})
                                     .rectangle(QRect(0, 0, 10, 10))
                                     .record(36, {0, 0, 0, 0, 0, 0, 99})
                                     .bytes();
    // 0x7E000000 is 2 to the power 125 as a float; times a coordinate of 100000 it passes the
    // largest float.
    QByteArray emfFarAway = EmfBuilder(QRect(0, 0, 2540, 2540))
                                .record(35, {0x7E000000, 0, 0, 0x7E000000, 0, 0})
                                .record(38, {1, 1, 0x7FFFFFFF, 0, 0})
                                .select(1)
                                .rectangle(QRect(-100000, -100000, 200000, 200000))
                                .bytes();
    // The size given is 4 bytes, while an EMF record's type and size fields alone take 8. Note
    // that this rawRecord takes type then size, the WMF one size then type.
    QByteArray emfSmallSize = EmfBuilder(QRect(0, 0, 2540, 2540)).rawRecord(43, 4, {}).bytes();
    const Case cases[] = {
        {"truncated in its header", logo.left(30)},
        {"truncated in a record", logo.left(logo.size() - 20)},
        {"a record of no size", zeroSize},
        {"a record longer than the file", tooLong},
        {"more points than the record holds", manyPoints},
        {"polygon counts beyond the record", polyCounts},
        {"restores beyond the saved states", restoreMuch},
        {"a bitmap header without rows", badDib},
        {"counts and string offsets beyond the record", emfBadCounts},
        {"transforms of no number", emfNanTransform},
        {"drawings far outside the picture", emfFarAway},
        {"a record shorter than its own header", emfSmallSize},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure below, since the checks themselves look alike for
        // each case.
        SCOPED_TRACE(c.name);
        RasterImage image;
        // The loader gets its own copy, so render() below still starts from the case's bytes. The
        // load result is ignored because both a refusal and a partial picture are acceptable.
        QByteArray copy = c.data;
        image.loadStream(copy);
        const QImage picture = MetafileReader::render(c.data);
        // A null picture is a valid outcome; one that was drawn must still respect the size limit.
        if (!picture.isNull()) {
            EXPECT_LE(picture.width(), MetafileReader::kMaxSide);
        }
    }
    EXPECT_FALSE(MetafileReader::recognises(QByteArray(MetafileReader::kMaxInputBytes + 1, '\0')));
}

TEST(MetafileReaderTest, DrawingStopsOnceItsWorkIsSpent) {
    // Thousands of fills of the whole picture, then a last one in another colour: the budget of
    // a 64-pixel picture ends long before the last fill.
    WmfBuilder many(QRect(0, 0, 64, 64), 96);
    many.window(QRect(0, 0, 64, 64)).solidBrush(0xFF0000).select(0);
    // Each fill covers 4096 pixels, so 5000 of them ask for over 20 million pixels of work.
    for (int i = 0; i < 5000; ++i)
        many.rectangle(QRect(0, 0, 64, 64));
    many.solidBrush(0x0000FF).select(1).rectangle(QRect(0, 0, 64, 64));
    const QImage picture = MetafileReader::render(many.bytes());
    // Red shows both that drawing began and that it stopped before the closing blue fill; a blank
    // picture would fail too.
    EXPECT_TRUE(near(at(picture, 32, 32), Qt::red));

    WmfBuilder few(QRect(0, 0, 64, 64), 96);
    few.window(QRect(0, 0, 64, 64)).solidBrush(0xFF0000).select(0);
    // The same picture with 10 red fills instead of 5000, so only the amount of work can explain
    // the different result.
    for (int i = 0; i < 10; ++i)
        few.rectangle(QRect(0, 0, 64, 64));
    few.solidBrush(0x0000FF).select(1).rectangle(QRect(0, 0, 64, 64));
    EXPECT_TRUE(near(at(MetafileReader::render(few.bytes()), 32, 32), Qt::blue))
        << "a picture within its budget is drawn whole";
}
