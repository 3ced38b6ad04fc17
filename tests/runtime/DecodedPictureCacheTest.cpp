#include "runtime/DecodedPictureCache.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// A decoded picture of width x 1 pixels: 4 * width bytes.
std::shared_ptr<const DecodedPicture> pictureOfBytes(int64_t bytes) {
    QImage image(int(bytes / 4), 1, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return DecodedPicture::decode(png);
}

ArchiveMemberIdentity member(int64_t offset) {
    ArchiveMemberIdentity identity;
    identity.archivePath = QStringLiteral("/disc/Korvane.dat");
    identity.archive = {1, 2, 1000, 5};
    identity.dataOffset = offset;
    identity.dataLength = 10;
    return identity;
}

} // namespace

// Pictures are kept up to the cap in bytes; the one used least recently goes first, a picture
// larger than the whole cap is not kept, and putting a member in again replaces its picture.
TEST(DecodedPictureCache, KeepsTheMostRecentlyUsedWithinItsCap) {
    DecodedPictureCache cache(1000);
    const auto small = pictureOfBytes(400);
    ASSERT_TRUE(small);
    ASSERT_EQ(small->pixelBytes(), 400);
    cache.insert(member(1), small);
    cache.insert(member(2), pictureOfBytes(400));
    EXPECT_EQ(cache.keptBytes(), 800);
    EXPECT_EQ(cache.find(member(1)), small) << "1 is now the most recently used";
    cache.insert(member(3), pictureOfBytes(400));
    EXPECT_EQ(cache.find(member(2)), nullptr) << "2 was used least recently";
    EXPECT_NE(cache.find(member(1)), nullptr);
    EXPECT_NE(cache.find(member(3)), nullptr);
    EXPECT_EQ(cache.keptBytes(), 800);

    const auto replacement = pictureOfBytes(200);
    cache.insert(member(3), replacement);
    EXPECT_EQ(cache.find(member(3)), replacement);
    EXPECT_EQ(cache.keptBytes(), 600);
    EXPECT_EQ(cache.keptCount(), 2);

    cache.insert(member(4), pictureOfBytes(1004));
    EXPECT_EQ(cache.find(member(4)), nullptr) << "larger than the cap";
    EXPECT_EQ(cache.keptCount(), 2) << "and nothing went for it";

    cache.insert(member(5), pictureOfBytes(1000));
    EXPECT_EQ(cache.keptCount(), 1) << "a picture of the whole cap pushes out every other";
    cache.clear();
    EXPECT_EQ(cache.keptBytes(), 0);
    EXPECT_EQ(cache.find(member(5)), nullptr);
}

// The key is the member's identity: the same place in a changed file or in another file is
// another member.
TEST(DecodedPictureCache, KeysByMemberIdentity) {
    DecodedPictureCache cache;
    cache.insert(member(1), pictureOfBytes(40));
    ArchiveMemberIdentity changed = member(1);
    changed.archive.modificationTime += 1;
    ArchiveMemberIdentity replaced = member(1);
    replaced.archive.inode += 1;
    ArchiveMemberIdentity elsewhere = member(1);
    elsewhere.archivePath = QStringLiteral("/other/Korvane.dat");
    ArchiveMemberIdentity longer = member(1);
    longer.dataLength += 1;
    for (const ArchiveMemberIdentity& other : {changed, replaced, elsewhere, longer})
        EXPECT_EQ(cache.find(other), nullptr);
    EXPECT_NE(cache.find(member(1)), nullptr);
}
