// A page of a few kilobytes that names many animations on a huge logical screen shows them all
// within the memory one window's animations share, and gives that memory back when the next
// page replaces it.

#include "RecordingPageTest.h"
#include "controls/pictures/AnimatedGif.h"
#include "controls/pictures/GifMemoryBudget.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int kAnimations = 40;
constexpr int kFrames = 16;

// A file of a few hundred bytes: a logical screen of 2,000 x 1,500 pixels and `kFrames` frames
// of one pixel each, spread over the screen.
QByteArray tinyFramesOnAHugeScreen() {
    QByteArray bytes("GIF89a\xD0\x07\xDC\x05\x80\x00\x00", 13);
    bytes.append("\xFF\x00\x00\x00\x00\xFF", 6);
    for (int frame = 0; frame < kFrames; ++frame) {
        const int left = frame * 120;
        const int top = frame * 90;
        bytes.append("\x21\xF9\x04\x00\x02\x00\x00\x00", 8);
        bytes.append('\x2C');
        for (const int value : {left, top, 1, 1}) {
            bytes.append(char(value & 0xFF));
            bytes.append(char(value >> 8));
        }
        bytes.append('\0');
        // Code size 2: the codes clear (4), the index, end (5), three bits each, least
        // significant first.
        const uint32_t bits = 4u | uint32_t(frame % 2) << 3 | 5u << 6;
        bytes.append('\x02');
        bytes.append('\x02');
        bytes.append(char(bits & 0xFF));
        bytes.append(char(bits >> 8));
        bytes.append('\0');
    }
    bytes.append('\x3B');
    return bytes;
}

class AnimationBudgetPageTest : public RecordingPageTest {
  protected:
    AnimationBudgetPageTest() : RecordingPageTest("Animations") {
        const QByteArray file = tinyFramesOnAHugeScreen();
        for (int index = 1; index <= kAnimations; ++index)
            project.member(QStringLiteral("1P%1.gif").arg(index), file);
    }
};

} // namespace

TEST_F(AnimationBudgetPageTest, ManyTinyAnimationsOnAHugeScreenFitTheWindowsShare) {
    QStringList records;
    for (int index = 1; index <= kAnimations; ++index)
        records << record({"gif", QString::number(index), "", QString::number(index * 15), "300",
                           "300", "300", "16777215", "", "", "", "True", "anim", ""});
    open(records);

    for (int index = 1; index <= kAnimations; ++index) {
        AnimatedGif* gif = window.gifs(index);
        ASSERT_NE(gif, nullptr) << index;
        EXPECT_EQ(gif->GifTotalFrames(), kFrames) << index;
    }
    // Each holds its frames' own pixels and the parts of its surface they touch, not screens of
    // 12 MB each.
    const std::shared_ptr<GifMemoryBudget> budget = GifMemoryBudget::ofWindow(*window.gifs(1));
    EXPECT_GT(budget->held(), 0);
    EXPECT_LT(budget->held(), int64_t(kAnimations) * 1024 * 1024);

    window.pageNumber.setText("2");
    EXPECT_EQ(budget->held(), 0);
}
