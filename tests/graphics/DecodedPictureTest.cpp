#include "graphics/DecodedPicture.h"

#include "ImageFixtures.h"
#include "PngTestBuilder.h"
#include "graphics/ImagingCapabilities.h"

#include <QImage>

#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QImage shadedPicture(int width, int height, QImage::Format format) {
    QImage picture(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelColor(x, y,
                                  QColor(x * 7 % 256, y * 11 % 256, (x + y) % 256,
                                         format == QImage::Format_ARGB32 ? (x * y) % 256 : 255));
    return picture;
}

struct Data {
    const char* name;
    QByteArray bytes;
    bool icon = false; // an icon's entry depends on its loader: not decoded ahead
};

std::vector<Data> dataKinds() {
    const QByteArray png = encodedImage(shadedPicture(37, 23, QImage::Format_ARGB32), "png");
    GifSpec gifSpec;
    gifSpec.width = 5;
    gifSpec.height = 3;
    gifSpec.globalTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    gifSpec.transparentIndex = 3;
    gifSpec.indices = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
    IconImage icon;
    icon.argbTopDown.assign(16 * 16, 0x80FF8000u);
    // A header claiming 40000 x 40000 pixels, more than any picture may have.
    const QByteArray hugePng = pngFile(ihdrData(40000, 40000, 8, 6), QByteArray(64, '\0'));
    return {
        {"PngWithAlpha", png},
        {"Gif", gif(gifSpec)},
        {"Bmp", bmp32(6, 4, std::vector<uint32_t>(24, 0xC0804020u))},
        {"JpegThroughTheBridge", encodedImage(shadedPicture(16, 9, QImage::Format_RGB32), "jpg")},
        {"CutPng", png.left(png.size() * 2 / 3)},
        {"PngOfNoPicture", png.left(60)},
        {"Oversized", hugePng},
        {"IconLeftToItsLoader", iconFile({icon}), true},
        {"TooShort", png.left(30)},
        {"NotAPicture", QByteArray(200, 'x')},
    };
}

// Everything a load leaves in the image that a reader sets.
void expectSameImage(const RasterImage& actual, const RasterImage& expected) {
    ASSERT_EQ(actual.hasImage(), expected.hasImage());
    EXPECT_EQ(actual.width(), expected.width());
    EXPECT_EQ(actual.height(), expected.height());
    EXPECT_EQ(actual.hasAlpha(), expected.hasAlpha());
    EXPECT_EQ(actual.imageType(), expected.imageType());
    if (!expected.hasImage()) return;
    EXPECT_EQ(0, std::memcmp(actual.bits(), expected.bits(),
                             size_t(expected.rowBytes()) * size_t(expected.height())));
    QByteArray actualKept, expectedKept;
    EXPECT_EQ(actual.copyOriginalBytes(actualKept), expected.copyOriginalBytes(expectedKept));
    EXPECT_EQ(actualKept, expectedKept);
}

class DecodedPictureKinds : public ::testing::TestWithParam<Data> {};

} // namespace

// A picture decoded elsewhere and taken by an image is what loading the bytes in that image
// makes of them, with or without the source bytes kept. Decoding gives a picture exactly when
// the load makes one, except for icons, which are left to the image's own load.
TEST_P(DecodedPictureKinds, TakenPictureIsWhatTheLoadWouldMake) {
    const Data& data = GetParam();
    const auto picture = DecodedPicture::decode(data.bytes);
    for (const bool keep : {false, true}) {
        QByteArray stream = data.bytes;
        RasterImage loaded;
        loaded.loadStream(stream, 40, 40, 0, 0, keep, 32);
        ASSERT_EQ(picture != nullptr, loaded.hasImage() && !data.icon);
        if (!picture) continue;
        RasterImage taken;
        ASSERT_TRUE(taken.loadDecoded(*picture, data.bytes, keep));
        expectSameImage(taken, loaded);
    }
}

INSTANTIATE_TEST_SUITE_P(Data, DecodedPictureKinds, ::testing::ValuesIn(dataKinds()),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture the bridge made is not taken by an image whose bridge is off: that image's own load
// would have made none, and the image stays as it was.
TEST(DecodedPicture, BridgePictureIsRefusedWhereTheBridgeIsOff) {
    const QByteArray jpeg = encodedImage(shadedPicture(8, 8, QImage::Format_RGB32), "jpg");
    const auto picture = DecodedPicture::decode(jpeg);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->madeByBridge());
    RasterImage image;
    ASSERT_TRUE(image.create(3, 2));
    image.setBridgeEnabled(false);
    EXPECT_FALSE(image.loadDecoded(*picture, jpeg, false));
    EXPECT_EQ(image.width(), 3);

    const auto png =
        DecodedPicture::decode(encodedImage(shadedPicture(4, 4, QImage::Format_ARGB32), "png"));
    ASSERT_TRUE(png);
    EXPECT_FALSE(png->madeByBridge());
    EXPECT_TRUE(image.loadDecoded(*png, QByteArray(), false));
    EXPECT_EQ(image.width(), 4);
}

// The readers keep no state between calls that another thread could see: many threads decoding
// the same data at once each get the picture a lone decode gets.
TEST(DecodedPicture, ThreadsDecodingAtOnceGetTheSamePictures) {
    const std::vector<Data> kinds = dataKinds();
    std::vector<std::shared_ptr<const DecodedPicture>> alone;
    for (const Data& data : kinds)
        alone.push_back(DecodedPicture::decode(data.bytes));

    constexpr int kThreads = 6;
    constexpr int kRounds = 8;
    std::vector<std::vector<std::shared_ptr<const DecodedPicture>>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round)
                for (size_t k = 0; k < kinds.size(); ++k)
                    results[size_t(t)].push_back(
                        DecodedPicture::decode(kinds[(k + size_t(t)) % kinds.size()].bytes));
        });
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(results[size_t(t)].size(), kinds.size() * kRounds);
        for (size_t i = 0; i < results[size_t(t)].size(); ++i) {
            const auto& expected = alone[(i + size_t(t)) % kinds.size()];
            const auto& actual = results[size_t(t)][i];
            ASSERT_EQ(actual != nullptr, expected != nullptr) << "thread " << t << " item " << i;
            if (expected) expectSameImage(actual->image(), expected->image());
        }
    }
}
