#include "runtime/PagePictures.h"

#include "core/PathResolver.h"
#include "storage/ProjectStorage.h"
#include "support/ArchiveBuilder.h"
#include "support/TestSupport.h"
#include "support/ui/PageProject.h"

#include <QImage>

#include <cstring>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QByteArray picturePng(int seed, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(
                x, y,
                qRgba((x * seed) % 256, (y + seed) % 256, (x ^ y) % 256, (x + y + seed) % 256));
    return encodedImage(image, "PNG");
}

// A project whose members "<i>.pic" are pictures, looked up as a page build looks them up.
class PagePicturesTest : public ::testing::Test {
  protected:
    // With `alike`, every member holds the same picture (still one member each).
    void makeProject(int count, int side, bool alike = false) {
        PathResolver::setApplicationFolder(app.path());
        Members members;
        const QByteArray same = picturePng(1, side);
        for (int i = 0; i < count; ++i)
            members.emplace_back(QString::number(i) + ".pic",
                                 alike ? same : picturePng(i + 1, side));
        members.emplace_back("broken.pic", picturePng(1, side).left(70));
        ASSERT_TRUE(buildArchive(app.file("Korvane.dat"), members));
        ASSERT_TRUE(storage.OpenProjectArchive());
    }
    std::vector<ArchiveMemberIdentity> identities(int from, int to) {
        std::vector<ArchiveMemberIdentity> found;
        for (int i = from; i < to; ++i)
            if (const auto identity = storage.projectMemberIdentity(QString::number(i) + ".pic"))
                found.push_back(*identity);
        return found;
    }
    QByteArray bytesOf(const QString& name, std::optional<ArchiveMemberIdentity>& identity) {
        return storage.readProjectMember(name, 1 << 20, &identity).value_or(QByteArray());
    }

    ScopedRuntimeDir runtime;
    TempFolder app;
    ProjectStorage storage;
};

bool samePixels(const DecodedPicture& a, const DecodedPicture& b) {
    return a.image().width() == b.image().width() && a.image().height() == b.image().height() &&
           a.image().imageType() == b.image().imageType() &&
           std::memcmp(a.image().bits(), b.image().bits(), size_t(a.pixelBytes())) == 0;
}

} // namespace

// Each picture the build asks for is the one its bytes decode to, whether a worker decoded it
// ahead or the build did; once decoded it is kept, so asking again decodes nothing.
TEST_F(PagePicturesTest, HandsOutThePicturesTheirBytesDecodeTo) {
    makeProject(12, 24);
    PagePictures pictures;
    std::vector<ArchiveMemberIdentity> ahead = identities(0, 12);
    ahead.push_back(*storage.projectMemberIdentity("broken.pic"));
    pictures.prefetch(ahead);
    std::vector<std::shared_ptr<const DecodedPicture>> first;
    for (int i = 0; i < 13; ++i) {
        const QString name = i < 12 ? QString::number(i) + ".pic" : QStringLiteral("broken.pic");
        std::optional<ArchiveMemberIdentity> identity;
        const QByteArray bytes = bytesOf(name, identity);
        ASSERT_TRUE(identity);
        const auto picture = pictures.decoded(*identity, bytes);
        const auto alone = DecodedPicture::decode(bytes);
        ASSERT_EQ(picture != nullptr, alone != nullptr) << name.toStdString();
        if (alone) {
            EXPECT_TRUE(samePixels(*picture, *alone)) << name.toStdString();
        }
        first.push_back(picture);
    }
    EXPECT_EQ(first.back(), nullptr) << "a broken picture is left to the load";
    EXPECT_EQ(pictures.cache().keptCount(), 12);

    // The next page's prefetch leaves out what is kept; the build gets the same pictures.
    pictures.prefetch(identities(0, 12));
    for (int i = 0; i < 12; ++i) {
        std::optional<ArchiveMemberIdentity> identity;
        const QByteArray bytes = bytesOf(QString::number(i) + ".pic", identity);
        EXPECT_EQ(pictures.decoded(*identity, bytes), first[size_t(i)]);
    }

    pictures.setEnabled(false);
    EXPECT_EQ(pictures.cache().keptCount(), 0);
    std::optional<ArchiveMemberIdentity> identity;
    const QByteArray bytes = bytesOf("0.pic", identity);
    EXPECT_EQ(pictures.decoded(*identity, bytes), nullptr) << "off, every load decodes itself";
}

// A page left before its pictures are decoded: the next page's prefetch drops every job no
// worker has begun, the new page's pictures come right, and once the pictures object goes no
// thread of it is left.
TEST_F(PagePicturesTest, ADroppedPrefetchDecodesNoMoreAndLeavesNoThread) {
    // Pictures that take a while each, so that most of the first page's are not begun when it
    // is left.
    makeProject(122, 400, true);
    {
        PagePictures pictures;
        pictures.prefetch(identities(0, 120));
        pictures.prefetch(identities(120, 122));
        for (int i = 120; i < 122; ++i) {
            std::optional<ArchiveMemberIdentity> identity;
            const QByteArray bytes = bytesOf(QString::number(i) + ".pic", identity);
            const auto picture = pictures.decoded(*identity, bytes);
            ASSERT_TRUE(picture);
            EXPECT_TRUE(samePixels(*picture, *DecodedPicture::decode(bytes)));
        }
        EXPECT_TRUE(threadsNamed(PagePictures::kThreadName, true, 2000));
        pictures.waitForWorkers();
        EXPECT_LT(pictures.cache().keptCount(), 122) << "the first page's jobs were dropped";
        pictures.prefetch(identities(0, 120));
    } // gone while its workers decode
    EXPECT_FALSE(threadsNamed(PagePictures::kThreadName, false, 2000));
}
