/*
 * Drives a ScrollingText control step by step, calling onStepTimer directly instead of waiting for
 * a timer, and checks where the text stands, what caption it shows and what it paints. The text
 * code picks the direction, the caption may be a template that an expander fills in at a step, and
 * positions are in twips, 15 to a pixel. The painting tests compare the control's pixels with a
 * reference drawn in place, then watch paint events to see how much a step repaints. Tests that
 * watch events must let pending paints run first, or those would be counted with the steps.
 */
#include "controls/text/ScrollingText.h"
#include "graphics/Picture.h"
#include "support/MediaFixtures.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/Twips.h"

#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

// An area of 3000 x 1500 twips holding a caption.
void prepare(ScrollingText& text, const QString& code) {
    // The position is set last because setting the code can itself move the text: a change of
    // direction puts one coordinate back to 0.
    text.Move(0, 0, 3000, 1500);
    text.setCaption("Moving text");
    text.setText(code);
    text.setTextPosition(0, 0);
}

// The code is passed to setText. A sign of 1 means growing coordinates, to the right or down, and
// -1 means to the left or up.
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
    // A thousand steps of 30 twips cover 30000, far more than the area and the short caption
    // together, so a wrap has to come within the loop.
    for (int i = 0; i < 1000; ++i) {
        text.onStepTimer();
        const double now = position();
        // Any move other than one plain step counts as the wrap. With code 0 the left edge goes 0,
        // 30 and so on to 2910, the first value above 2900, and the next step puts it at minus the
        // text width. With code 1 it runs below minus the width and then starts again at 3000.
        if (now != previous + m.sign * ScrollingText::kStep) {
            // The wrap: right/down once beyond area - 100, left/up once the text has left.
            if (m.sign > 0) {
                EXPECT_GT(previous, area - 100);
                EXPECT_EQ(now, -size);
            } else {
                EXPECT_LT(previous, -size);
                EXPECT_EQ(now, area);
            }
            // The coordinate across the direction of travel must still be where prepare put it.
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
    // The value rises with each call of the expander, whether or not anything is replaced, so the
    // number in the caption tells how often it ran. Reading "count 1" after three captions and one
    // step proves that setting a caption does not expand it.
    int value = 0;
    uint64_t changes = 0;
    text.setExpander(
        [&](const QString& t) {
            return QString(t).replace("<var>n</var>", QString::number(++value));
        },
        [&] { return changes; });
    text.setCaption("count <VAR>n</VAR>");
    text.setCaption("count <var>n</VAR>");
    text.setCaption("count <var>n</var>");
    text.onStepTimer();
    EXPECT_EQ(text.Caption(), "count 1");
    EXPECT_EQ(text.captionTemplate(), "count <var>n</var>");
    // A caption written from outside is no expansion: the next step shows the template again.
    text.setCaption("plain");
    text.onStepTimer();
    EXPECT_EQ(text.Caption(), "count 2");
    EXPECT_EQ(text.textLeft(), 0);
    EXPECT_EQ(text.textTop(), 0);
}

TEST(ScrollingTextTest, ATemplateIsExpandedAgainOnlyAfterTheVariablesChanged) {
    // The counter is what announces new values: ten steps with the same count cost one expansion,
    // and raising it allows exactly one more. Code that changes a variable must raise the counter
    // too, or the caption may stay as it was.
    ScrollingText text;
    prepare(text, "1");
    int expansions = 0;
    QString value = QStringLiteral("one");
    uint64_t changes = 0;
    text.setExpander(
        [&](const QString& t) {
            ++expansions;
            return QString(t).replace("<var>n</var>", value);
        },
        [&] { return changes; });
    text.setCaption("value <var>n</var>");
    for (int step = 0; step < 10; ++step)
        text.onStepTimer();
    EXPECT_EQ(expansions, 1);
    EXPECT_EQ(text.Caption(), "value one");

    value = QStringLiteral("two");
    ++changes;
    for (int step = 0; step < 10; ++step)
        text.onStepTimer();
    EXPECT_EQ(expansions, 2);
    EXPECT_EQ(text.Caption(), "value two");

    // A new template is expanded at the next step, the variables unchanged.
    text.setCaption("now <var>n</var>");
    text.onStepTimer();
    EXPECT_EQ(expansions, 3);
    EXPECT_EQ(text.Caption(), "now two");
}

// Turning to a horizontal code sets the top to 0 and keeps the left at 500; turning to a vertical
// one does the reverse and keeps the top at 700. The position is set again in between because the
// first change has already cleared the top.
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

// A caption equal to the write default comes back as the read default, a different text of 120
// characters instead of 175. The two constants therefore must not be merged into one.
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

// The area as the text shows it when its caption is drawn in place, on the back colour.
QImage drawnInPlace(const ScrollingText& text) {
    // This is the reference for the pixel tests, so its font, colours and text flags must match
    // what the control uses. The extra pixel in width and height keeps a size that is no whole
    // number of pixels from cutting off the last row or column.
    QImage image(text.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(OleColor::toQColor(text.BackColor()));
    QPainter painter(&image);
    painter.setFont(text.font());
    painter.setPen(OleColor::toQColor(text.ForeColor()));
    const double pixel = Twips::kPerPixel;
    painter.drawText(QRectF(text.textLeft() / pixel, text.textTop() / pixel,
                            text.textWidth() / pixel + 1, text.textHeight() / pixel + 1),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text.Caption());
    return image;
}

// The grab is converted to the format of the reference image so that the two can be compared
// directly.
QImage shown(ScrollingText& text) {
    return text.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The moving text is drawn once and copied at each step: what shows is still the caption as it
// is drawn in place, whatever changed since.
TEST(ScrollingTextTest, ShowsItsCaptionAsDrawnInPlaceAfterEveryChange) {
    ScrollingText text;
    text.Move(0, 0, 4500, 450);
    text.setBackColor(0xFFF0E0);
    text.setForeColor(0x404040);
    text.setCaption("The news goes by");
    text.setText("1");
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: each is applied to the control as the one before left it, so their order
    // matters. The step at the left edge goes from -600 to -630 twips, or 42 pixels outside, and
    // 1007 twips is about 67.13 pixels, between two columns.
    const Change changes[] = {
        {"first showing", [] {}},
        {"a step", [&] { text.onStepTimer(); }},
        {"another caption", [&] { text.setCaption("Other news, a longer line"); }},
        {"another text colour", [&] { text.setForeColor(0x0000C0); }},
        {"another back colour", [&] { text.setBackColor(0xC0FFC0); }},
        {"a bold font", [&] { text.setFontBold(true); }},
        {"a step half out at the left edge",
         [&] {
             text.setTextPosition(-600, 0);
             text.onStepTimer();
         }},
        {"a place between pixels", [&] { text.setTextPosition(1007, 0); }},
        {"a caption too long to keep drawn", [&] { text.setCaption(QString(20000, u'W')); }},
    };
    for (const Change& change : changes) {
        change.apply();
        EXPECT_TRUE(shown(text) == drawnInPlace(text)) << change.what;
    }
}

// A step draws again only the text's old and new places, not the whole area.
TEST(ScrollingTextTest, AStepRepaintsOnlyWhereTheTextWasAndIs) {
    ScrollingText text;
    text.Move(0, 0, 9000, 450);
    text.setCaption("Short");
    text.setText("1");
    text.setTextPosition(3000, 0);
    // Returning false lets the event go on to the control, which still paints as usual while the
    // region is collected.
    struct PaintedRegion : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } painted;
    text.installEventFilter(&painted);
    text.show();
    ASSERT_TRUE(test::waitUntil([&] { return !painted.region.isEmpty(); }, 5000));
    // The first showing paints much more than a step does, so its region is dropped before the
    // step is measured.
    painted.region = QRegion();

    // Taken before the step, while the text is still at 3000 twips, or pixel 200. A step of 30
    // twips is 2 pixels to the left, so the region must equal this rectangle joined with itself
    // moved by -2; painting more fails as well as painting less.
    const QRect before(200, 0, int(text.textWidth() / Twips::kPerPixel) + 1,
                       int(text.textHeight() / Twips::kPerPixel) + 1);
    text.onStepTimer();
    ASSERT_TRUE(test::waitUntil([&] { return !painted.region.isEmpty(); }, 5000));
    EXPECT_EQ(painted.region, QRegion(before) | before.translated(-2, 0));
}

// Counts the paint events of a widget.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// On a page, a step is drawn at once into the window where nothing covers the text: no paint
// event runs for it, and the window holds what a paint event of the text draws.
TEST(ScrollingTextTest, AStepOnAPageIsDrawnAtOnceAsAPaintEventDrawsIt) {
    QWidget page;
    page.resize(400, 120);
    ScrollingText text(&page);
    text.Move(300, 150, 4500, 600);
    text.setBackColor(0xFFF0E0);
    text.setForeColor(0x404040);
    text.setCaption("The news goes by");
    PaintCount count;
    text.installEventFilter(&count);
    page.show();
    ASSERT_TRUE(test::waitUntil([&] { return count.paints > 0; }));
    // Copies the control's part out of the window's stored image, which needs a backing store that
    // is a QImage with one pixel to each widget unit. The call to shown renders the control and so
    // sends it a paint event of its own.
    const auto windowHolds = [&] {
        const QImage* stored = static_cast<QImage*>(page.backingStore()->paintDevice());
        return stored->copy(text.geometry()).convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
               shown(text);
    };
    QImage picture(300, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    struct Step {
        const char* what;
        std::function<void()> before;
    };
    // The wrap case starts 30 twips beyond the text width, so the first of its three steps jumps
    // to 4500 and the next two reach 4470 and 4440, where the text enters at the right edge.
    const Step steps[] = {
        {"to the left", [&] { text.setText("1"); }},
        {"to the right", [&] { text.setText("0"); }},
        {"upwards", [&] { text.setText("3"); }},
        {"a wrap at the left edge",
         [&] {
             text.setText("1");
             text.setTextPosition(-text.textWidth() - 30, 0);
         }},
        {"over a picture", [&] { text.setBackPicture(Picture::fromBitmap(picture)); }},
    };
    for (const Step& step : steps) {
        step.before();
        // Lets the repaint asked for by the change finish before the count is read; otherwise it
        // could be taken for a paint caused by a step.
        QApplication::processEvents();
        const int paints = count.paints;
        for (int i = 0; i < 3; ++i)
            text.onStepTimer();
        // The count has to be compared before windowHolds runs, because its grab adds a paint
        // event.
        EXPECT_EQ(count.paints, paints) << step.what;
        EXPECT_TRUE(windowHolds()) << step.what;
    }
}

} // namespace
} // namespace korvane
