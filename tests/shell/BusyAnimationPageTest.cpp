// A page of many animations plays every frame of each: held frames give way to the surfaces of
// later animations, and the frames decoded again when they are shown read their bytes through a
// few open files, however many animations the page has.

#include "NumberedAnimation.h"
#include "RecordingPageTest.h"
#include "controls/pictures/AnimatedGif.h"
#include "core/OpenFileCache.h"
#include "support/TestSupport.h"
#include "support/TinyGif.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Animations of 64 x 64 pixels and 190 frames, each with its number.
constexpr int kSide = 64, kFrames = 190;
const NumberedAnimation kNumbered(kSide, kSide, kFrames);

// The numbered animation, grown to `size` bytes by a comment before its trailer, as editors
// leave them.
QByteArray numberedFile(int size = 0) {
    QByteArray bytes = kNumbered.bytes();
    bytes.chop(1);
    if (size > bytes.size()) {
        bytes += "\x21\xFE";
        while (bytes.size() < size - 257)
            bytes += char(255) + QByteArray(255, 'c');
        bytes += '\0';
    }
    return bytes + '\x3B';
}

// A record of animation `index` at the place of its number in a grid of `columns`: none covers
// another.
QString gifRecord(int index, int columns) {
    const int place = index - 1;
    return record({"gif", QString::number(index), "", QString::number(place % columns * 960),
                   QString::number(place / columns * 960), "960", "960", "16777215", "", "", "",
                   "True", "anim", ""});
}

// Steps the animation round once from where it is, and counts the frames that its control
// showed whole and in order. Every `grabEvery`th step is looked at; the others count when the
// control's frame number is the expected one.
int framesPlayed(AnimatedGif& gif, int grabEvery) {
    gif.StopAnimate(false, false);
    const int start = gif.currentFrame();
    int played = 0;
    for (int tick = 0; tick < kFrames; ++tick) {
        gif.onAnimationTimer();
        const int expected = (start + tick) % kFrames;
        if (gif.currentFrame() != expected + 1) continue;
        if (tick % grabEvery == 0 && kNumbered.frameShown(gif.grab().toImage()) != expected)
            continue;
        ++played;
    }
    return played;
}

// Counts the process's open files from a listing of /proc/self/fd that is opened in advance and
// read again for each count. A listing opened at the time of the count would need a free
// descriptor, and would count nothing exactly when the program has used up its open files.
class OpenFileCount {
  public:
    OpenFileCount() : m_listing(::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFileCount() {
        if (m_listing >= 0) ::close(m_listing);
    }
    OpenFileCount(const OpenFileCount&) = delete;
    OpenFileCount& operator=(const OpenFileCount&) = delete;

    // The open files, the listing's own included; none when the listing cannot be read.
    std::optional<int> now() const {
        if (m_listing < 0 || ::lseek(m_listing, 0, SEEK_SET) != 0) return std::nullopt;
        alignas(dirent64) char entries[8192];
        int count = 0;
        for (;;) {
            const ssize_t filled = ::getdents64(m_listing, entries, sizeof entries);
            if (filled < 0) return std::nullopt;
            if (filled == 0) return count;
            for (ssize_t at = 0; at < filled;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                if (entry->d_name[0] != '.') ++count;
                at += entry->d_reclen;
            }
        }
    }

  private:
    int m_listing;
};

// Sets the process's soft limit of open files for the life of the object.
class OpenFileLimit {
  public:
    explicit OpenFileLimit(rlim_t soft) {
        getrlimit(RLIMIT_NOFILE, &m_before);
        rlimit lowered = m_before;
        lowered.rlim_cur = std::min(soft, m_before.rlim_max);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &m_before); }
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

  private:
    rlimit m_before{};
};

class BusyAnimationPageTest : public RecordingPageTest {
  protected:
    BusyAnimationPageTest() : RecordingPageTest("Animations") {}
};

} // namespace

// 144 animations side by side whose frames together hold more than the window's share: the
// first ones' held frames give way to the surfaces of the later ones, and each plays every frame.
TEST_F(BusyAnimationPageTest, EveryAnimationOfABusyPagePlaysEveryFrame) {
    constexpr int kAnimations = 144;
    const QByteArray file = numberedFile();
    QStringList records;
    for (int index = 1; index <= kAnimations; ++index) {
        project.member(QStringLiteral("1P%1.gif").arg(index), file);
        records << gifRecord(index, 12);
    }
    open(records);
    for (int index = 1; index <= kAnimations; ++index) {
        AnimatedGif* gif = window.gifs(index);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(gif->GifTotalFrames(), kFrames) << "animation " << index;
    }
    for (int index = 1; index <= kAnimations; ++index)
        EXPECT_EQ(framesPlayed(*window.gifs(index), 1), kFrames) << "animation " << index;
    const auto budget = GifMemoryBudget::ofWindow(*window.gifs(1));
    EXPECT_LE(budget->held(), budget->limit());
}

// 1,100 animations of a file of 1.1 MB, after one whose very wide frames spend what the window
// may decode while loading, so that each decodes all its frames when it shows them: at the
// desktop's usual limit of 1,024 open files the page plays every frame, the program keeps only
// a few files open for it, and it still opens files and the next page shows its animation and
// its picture.
TEST_F(BusyAnimationPageTest, AThousandAnimationsPlayWithinTheUsualLimitOfOpenFiles) {
    constexpr int kAnimations = 1100, kColumns = 34;
    TinyGif wide(kSide, kSide);
    for (int frame = 0; frame < 96; ++frame)
        wide.cutFrame(0, 0, 32767, kSide, frame % 2 ? TinyGif::Blue : TinyGif::Green, 2);
    project.member(QStringLiteral("1P1.gif"), wide.bytes());
    QStringList page{formRecord("Animations"), gifRecord(1, kColumns)};
    const QByteArray file = numberedFile(1100 * 1024);
    for (int index = 2; index <= kAnimations + 1; ++index) {
        project.member(QStringLiteral("1P%1.gif").arg(index), file);
        page << gifRecord(index, kColumns);
    }
    project.page("1", page);
    project.member(QStringLiteral("2P1.gif"), numberedFile());
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    project.memberImage(QStringLiteral("2p1.pic"), picture);
    project.page("2", {formRecord("Next"), gifRecord(1, 1),
                       record({"Image", "1", "", "1500", "0", "600", "450", "True", "", "", "",
                               "True", ""})});
    project.build();

    OpenFileLimit limit(1024);
    OpenFileCache::closeAll();
    const OpenFileCount openFiles;
    const std::optional<int> openBefore = openFiles.now();
    ASSERT_TRUE(openBefore) << "the open files are counted";
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_GT(window.gifs(1)->GifTotalFrames(), 0) << "the wide frames were decoded at load";
    int played = 0;
    for (int index = 2; index <= kAnimations + 1; ++index) {
        AnimatedGif* gif = window.gifs(index);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(gif->GifTotalFrames(), kFrames) << "animation " << index;
        played += framesPlayed(*gif, 19);
    }
    EXPECT_EQ(played, kAnimations * kFrames);
    const std::optional<int> openDuring = openFiles.now();
    ASSERT_TRUE(openDuring) << "the open files are counted";
    EXPECT_LE(*openDuring, *openBefore + OpenFileCache::kMaxFiles);

    TempFolder folder;
    QFile opened(folder.write(QStringLiteral("after.txt"), "after"));
    EXPECT_TRUE(opened.open(QIODevice::ReadOnly)) << "the program opens files after the page";
    window.pageNumber.setText("2");
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_NE(window.gifs(1), nullptr);
    EXPECT_EQ(window.gifs(1)->GifTotalFrames(), kFrames);
    EXPECT_EQ(framesPlayed(*window.gifs(1), 1), kFrames);
    ASSERT_NE(window.pictures(1), nullptr);
    EXPECT_EQ(window.pictures(1)->grab().toImage().pixel(20, 15), qRgb(0, 0, 255));
}
