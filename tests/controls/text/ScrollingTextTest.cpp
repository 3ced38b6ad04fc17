#include "controls/text/ScrollingText.h"
#include "toolkit/PropertyBag.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// An area of 3000 x 1500 twips holding a caption.
void prepare(ScrollingText& text, const QString& code) {
    text.Move(0, 0, 3000, 1500);
    text.setCaption("Moving text");
    text.setText(code);
    text.setTextPosition(0, 0);
}

struct Motion {
    const char* code;
    bool horizontal;
    int sign;
};

class ScrollingTextMotion : public ::testing::TestWithParam<Motion> {};

TEST_P(ScrollingTextMotion, StepsThirtyTwipsThenWrapsToTheOtherSide) {
    const Motion m = GetParam();
    ScrollingText text;
    prepare(text, m.code);
    const double area = m.horizontal ? 3000 : 1500;
    const double size = m.horizontal ? text.textWidth() : text.textHeight();
    auto position = [&] { return m.horizontal ? text.textLeft() : text.textTop(); };
    double previous = position();
    for (int i = 0; i < 1000; ++i) {
        text.onStepTimer();
        const double now = position();
        if (now != previous + m.sign * ScrollingText::kStep) {
            // The wrap: right/down once beyond area - 100, left/up once the text has left.
            if (m.sign > 0) {
                EXPECT_GT(previous, area - 100);
                EXPECT_EQ(now, -size);
            } else {
                EXPECT_LT(previous, -size);
                EXPECT_EQ(now, area);
            }
            EXPECT_EQ(m.horizontal ? text.textTop() : text.textLeft(), 0);
            return;
        }
        previous = now;
    }
    FAIL() << "no wrap";
}

INSTANTIATE_TEST_SUITE_P(Codes, ScrollingTextMotion,
                         ::testing::Values(Motion{"0", true, 1}, Motion{"1", true, -1},
                                           Motion{"2", false, 1}, Motion{"3", false, -1}),
                         [](const auto& info) { return std::string("Code") + info.param.code; });

TEST(ScrollingTextTest, OtherCodesStayButTemplatesStillExpand) {
    ScrollingText text;
    prepare(text, "5");
    int value = 0;
    text.setExpander([&](const QString& t) {
        return QString(t).replace("<var>n</var>", QString::number(++value));
    });
    text.setCaption("count <VAR>n</VAR>");
    text.setCaption("count <var>n</VAR>");
    text.setCaption("count <var>n</var>");
    text.onStepTimer();
    EXPECT_EQ(text.Caption(), "count 1");
    EXPECT_EQ(text.captionTemplate(), "count <var>n</var>");
    text.setCaption("plain");
    text.onStepTimer();
    EXPECT_EQ(text.Caption(), "count 2");
    EXPECT_EQ(text.textLeft(), 0);
    EXPECT_EQ(text.textTop(), 0);
}

TEST(ScrollingTextTest, DirectionChangePlacesTheText) {
    ScrollingText text;
    prepare(text, "0");
    text.setTextPosition(500, 700);
    text.setText("1");
    EXPECT_EQ(text.textTop(), 0);
    EXPECT_EQ(text.textLeft(), 500);
    text.setTextPosition(500, 700);
    text.setText("3");
    EXPECT_EQ(text.textLeft(), 0);
    EXPECT_EQ(text.textTop(), 700);
}

TEST(ScrollingTextTest, BagCaptionDefaultsDiffer) {
    ScrollingText text;
    text.setCaption(ScrollingText::kWriteDefaultCaption);
    PropertyBag bag;
    text.writeProperties(bag);
    ScrollingText copy;
    copy.readProperties(bag);
    EXPECT_EQ(copy.Caption(), ScrollingText::kReadDefaultCaption);
    EXPECT_EQ(ScrollingText::kReadDefaultCaption.size(), 120);
    EXPECT_EQ(ScrollingText::kWriteDefaultCaption.size(), 175);
    EXPECT_EQ(copy.Interval(), 0);
    ScrollingText fromEmpty;
    fromEmpty.readProperties(PropertyBag());
    EXPECT_EQ(fromEmpty.FontSize(), 8.0f);
    EXPECT_EQ(fromEmpty.FontName(), "Arial");
    EXPECT_EQ(fromEmpty.Text(), "0");
}

} // namespace
} // namespace korvane
