// A page of a few kilobytes that names many animations on a huge logical screen shows them all
// within the memory one window's animations share, and gives that memory back when the next
// page replaces it.

#include "RecordingPageTest.h"
#include "controls/pictures/AnimatedGif.h"
#include "controls/pictures/GifMemoryBudget.h"
#include "support/TinyGif.h"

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
    TinyGif gif(2000, 1500);
    for (int frame = 0; frame < kFrames; ++frame)
        gif.frame(frame * 120, frame * 90, 1, frame % 2 == 0 ? TinyGif::Red : TinyGif::Blue, 2);
    return gif.bytes();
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
