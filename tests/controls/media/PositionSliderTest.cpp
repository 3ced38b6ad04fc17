/*
 * Drives a horizontal PositionSlider through direct calls and Qt mouse events, and checks its
 * layout, drawn pixels, value rules, event order, dragging and saved properties. The fixture's
 * handlers append to one log, so a test finishes its setup, clears the log and then compares the
 * whole list, which catches extra and misordered events as well as missing ones. Expected
 * positions rest on the travel, the control's length less the thumb's, over which the value range
 * is spread. The tip is reached through static calls rather than through the slider, so it is
 * checked separately.
 */
#include "controls/media/PositionSlider.h"
#include "controls/media/SliderTipWindow.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/Twips.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A horizontal slider of 232 pixels with a 10 x 10 thumb picture and the events recorded.
class PositionSliderTest : public ::testing::Test {
  protected:
    // The rail is the drawn one here, since no rail picture is set. Move takes twips, hence the
    // conversion from pixels.
    void SetUp() override {
        QImage knob(10, 10, QImage::Format_ARGB32_Premultiplied);
        knob.fill(Qt::blue);
        slider.setOrientation(0);
        slider.setSliderImage(Picture::fromBitmap(knob));
        slider.Move(0, 0, float(Twips::fromPixels(232)), float(Twips::fromPixels(30)));
        slider.show();
        auto& e = slider.sliderEvents();
        e.Click = [this] { log << "Click"; };
        // The value is read inside the handler, so the entry also proves that Value() is already
        // the new one when Change fires.
        e.Change = [this] { log << QString("Change(%1)").arg(slider.Value()); };
        e.ArrivedFirst = [this] { log << "ArrivedFirst"; };
        e.ArrivedLast = [this] { log << "ArrivedLast"; };
        e.MouseDown = [this](int16_t) { log << "MouseDown"; };
        e.MouseUp = [this](int16_t) { log << "MouseUp"; };
    }
    PositionSlider slider;
    QStringList log;
};

TEST_F(PositionSliderTest, DrawnRailLayoutPlacesTheThumbForTheValue) {
    // Move asked for a height of 30, but the control takes the height of the 10 pixel thumb
    // picture.
    EXPECT_EQ(slider.height(), 10);
    EXPECT_EQ(slider.railRect().left(), 3);
    EXPECT_EQ(slider.railRect().top(), 3);
    EXPECT_EQ(slider.railRect().x() + slider.railRect().width(), 229);
    EXPECT_EQ(slider.railRect().y() + slider.railRect().height(), 7);
    // The 232 pixels of the control less the 10 of the thumb: 222 is the largest thumbLeft().
    EXPECT_EQ(slider.travel(), 222);
    slider.setMax(300);
    ASSERT_TRUE(slider.setValue(150));
    // 150 is half of 300, so the thumb stands at half the travel: 222 / 2 = 111.
    EXPECT_DOUBLE_EQ(slider.thumbLeft(), 111);
    // The thumb picture is drawn at its place.
    EXPECT_EQ(slider.surface().pixelColor(115, 5), QColor(Qt::blue));
    // Column 50 lies left of the thumb, which covers columns 111 to 120.
    EXPECT_NE(slider.surface().pixelColor(50, 5), QColor(Qt::blue));
}

TEST_F(PositionSliderTest, PictureRailSizesTheControl) {
    QImage rail(200, 6, QImage::Format_ARGB32_Premultiplied);
    rail.fill(Qt::red);
    slider.setRailImage(Picture::fromBitmap(rail));
    slider.setRailStyle(PositionSlider::kRailPicture);
    // The 200 pixel rail picture gains 4 pixels of width, while the height comes from the thumb,
    // which is taller than the rail.
    EXPECT_EQ(slider.size(), QSize(204, 10));
    EXPECT_EQ(slider.thumbTop(), 0);
    // The rail is centred in the height: (10 - 6) / 2 = 2, so row 2 is its first row and row 1
    // lies above it.
    EXPECT_EQ(slider.surface().pixelColor(150, 2), QColor(Qt::red));
    EXPECT_NE(slider.surface().pixelColor(150, 1), QColor(Qt::red));
}

struct ValueCase {
    const char* name;
    int min, max, start, assign;
    bool accepted;
    QStringList events;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

class SliderValueTable : public PositionSliderTest,
                         public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SliderValueTable, AssignsAndReportsInOrder) {
    const ValueCase& c = GetParam();
    // The maximum goes first so that the start value fits the range, and the minimum last because
    // raising it can move the value. The cases with a minimum start above it, so the start value
    // survives.
    slider.setMax(c.max);
    ASSERT_TRUE(slider.setValue(c.start));
    if (c.min != 0) {
        ASSERT_TRUE(slider.setMin(c.min));
    }
    log.clear();
    const int valueBefore = slider.Value();
    const double thumbBefore = slider.thumbLeft();
    EXPECT_EQ(slider.setValue(c.assign), c.accepted);
    EXPECT_EQ(log, c.events);
    // A refused value must leave no trace: no events, the old value and the old thumb place.
    if (!c.accepted) {
        EXPECT_EQ(slider.Value(), valueBefore);
        EXPECT_EQ(slider.thumbLeft(), thumbBefore);
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderValueTable,
    ::testing::Values(ValueCase{"same_value_is_silent", 0, 10, 4, 4, true, {}},
                      ValueCase{"to_max", 0, 10, 4, 10, true, {"Change(10)", "ArrivedLast"}},
                      ValueCase{"to_min", 0, 10, 4, 0, true, {"Change(0)", "ArrivedFirst"}},
                      ValueCase{"inside", 0, 10, 4, 7, true, {"Change(7)"}},
                      ValueCase{"above_max", 0, 10, 4, 11, false, {}},
                      ValueCase{"below_min", 2, 10, 4, 1, false, {}}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST_F(PositionSliderTest, MinMovesTheValueAndMaxChecksNothing) {
    ASSERT_TRUE(slider.setValue(8));
    log.clear();
    // Raising the minimum above the value 8 would pull it up; here 5 lies below 8, yet the value
    // still goes to the new minimum and reports its arrival there.
    EXPECT_TRUE(slider.setMin(5));
    EXPECT_EQ(slider.Value(), 5);
    EXPECT_EQ(log, QStringList({"Change(5)", "ArrivedFirst"}));
    // A refused minimum leaves the earlier one in force.
    EXPECT_FALSE(slider.setMin(10));
    EXPECT_EQ(slider.Min(), 5);
    // Lowering the maximum below the value is accepted and leaves the value outside the range, 5
    // against a maximum of 3.
    slider.setMax(3);
    EXPECT_EQ(slider.Max(), 3);
    EXPECT_EQ(slider.Value(), 5);
}

TEST_F(PositionSliderTest, EqualBoundsNeverDivideByZero) {
    ASSERT_TRUE(slider.setValue(3));
    // The value stays at 3 after this, so the assignment of 0 below is a real change and not a
    // silent repeat.
    slider.setMax(0);
    log.clear();
    ASSERT_TRUE(slider.setValue(0));
    // With both bounds at 0 the value arrives at both ends at once, and ArrivedLast comes before
    // ArrivedFirst.
    EXPECT_EQ(log, QStringList({"Change(0)", "ArrivedLast", "ArrivedFirst"}));
    EXPECT_EQ(slider.thumbLeft(), 0);
    // A drag on a range of nothing gives the one value there is.
    slider.press(1, 0, 200, 5);
    slider.move(100, 5);
    slider.release(1, 0, 100, 5);
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_EQ(slider.thumbLeft(), 0);
}

TEST_F(PositionSliderTest, PressOnTheRailJumpsThenReportsMouseDownLast) {
    // A range as long as the travel makes one value equal one pixel, so thumb places and values
    // can be compared directly.
    slider.setMax(222);
    log.clear();
    // The jump centres the 10 pixel thumb on the pointer: 105 - 5 = 100.
    slider.press(1, 0, 105, 5);
    EXPECT_EQ(log, QStringList({"Change(100)", "MouseDown"}));
    EXPECT_EQ(slider.thumbLeft(), 100);
    EXPECT_TRUE(slider.isDragging());
    // A press on the thumb itself moves nothing before MouseDown.
    slider.release(1, 0, 105, 5);
    log.clear();
    // The thumb covers columns 100 to 109, so 102 hits it.
    slider.press(1, 0, 102, 5);
    EXPECT_EQ(log, QStringList({"MouseDown"}));
    // Dragging past the ends holds the thumb there.
    slider.move(500, 5);
    EXPECT_EQ(slider.Value(), 222);
    slider.move(-50, 5);
    EXPECT_EQ(slider.Value(), 0);
    log.clear();
    slider.release(1, 0, 50, 5);
    EXPECT_EQ(log, QStringList({"Click", "MouseUp"}));
    EXPECT_FALSE(slider.isDragging());
}

TEST_F(PositionSliderTest, ReleaseTable) {
    // The right button never starts a drag; its release ends a left drag without a click.
    slider.press(2, 0, 50, 5);
    EXPECT_FALSE(slider.isDragging());
    slider.press(1, 0, 50, 5);
    log.clear();
    slider.release(2, 0, 50, 5);
    EXPECT_EQ(log, QStringList({"MouseUp"}));
    // A left release outside after a drag gives MouseUp only.
    slider.press(1, 0, 50, 5);
    log.clear();
    // Column 300 lies beyond the control's width of 232.
    slider.release(1, 0, 300, 5);
    EXPECT_EQ(log, QStringList({"MouseUp"}));
    // Disabled: a press does nothing, but a left release inside still clicks.
    slider.setSliderEnabled(false);
    log.clear();
    slider.press(1, 0, 50, 5);
    slider.release(1, 0, 50, 5);
    // MouseUp is missing too, as the disabled press started no drag.
    EXPECT_EQ(log, QStringList({"Click"}));
}

TEST_F(PositionSliderTest, TipShowsWhileDraggingAndGoesAtRelease) {
    slider.setMax(300);
    slider.press(1, 0, 150, 5);
    // An assertion, so that the test stops before it asks for the shared tip when there is none.
    ASSERT_TRUE(SliderTipWindow::exists());
    EXPECT_EQ(SliderTipWindow::shared().caption(), SliderTipWindow::text(slider.Value()));
    slider.release(1, 0, 150, 5);
    EXPECT_FALSE(SliderTipWindow::exists());
    slider.setShowValueTip(false);
    slider.press(1, 0, 150, 5);
    EXPECT_FALSE(SliderTipWindow::exists());
    slider.release(1, 0, 150, 5);
}

// A player hides its slider when the movie ends, also in the middle of a drag, and a hidden
// slider hears no release: the drag ends with the hide, and the player's later ticks move the
// thumb again without bringing the tip back.
TEST_F(PositionSliderTest, HidingTheSliderEndsTheDragAndTakesTheTipAway) {
    slider.setMax(222);
    slider.press(1, 0, 105, 5);
    // The press put the thumb at 100, and 50 pixels further takes it and the value to 150.
    slider.move(155, 5);
    ASSERT_TRUE(SliderTipWindow::exists());
    log.clear();
    slider.hide();
    EXPECT_FALSE(SliderTipWindow::exists());
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    // The drag is over, so this move must leave the value at 150.
    slider.move(20, 5);
    EXPECT_EQ(slider.Value(), 150);
    slider.show();
    ASSERT_TRUE(slider.setValue(10));
    EXPECT_FALSE(SliderTipWindow::exists());
    EXPECT_DOUBLE_EQ(slider.thumbLeft(), 10);
}

TEST_F(PositionSliderTest, WindowMouseEventsDriveTheSlider) {
    slider.setMax(222);
    log.clear();
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, QPoint at) {
        QMouseEvent event(type, at, slider.mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::ShiftModifier);
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack
        // and the log is complete on return.
        QCoreApplication::sendEvent(&slider, &event);
    };
    int16_t shift = 0;
    // Replaces the fixture's handler, so it must log MouseDown itself to keep the expected list
    // whole.
    slider.sliderEvents().MouseDown = [&](int16_t s) {
        shift = s;
        log << "MouseDown";
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(105, 5));
    send(QEvent::MouseMove, Qt::LeftButton, QPoint(55, 5));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(55, 5));
    EXPECT_EQ(log, QStringList({"Change(100)", "MouseDown", "Change(50)", "Click", "MouseUp"}));
    EXPECT_EQ(shift, 1);
}

TEST(SliderTipText, MinutesAndSeconds) {
    // Minutes are not carried into hours: 7507 is 125 * 60 + 7. The sign stands before the whole
    // text, and INT32_MIN needs care because its magnitude does not fit in an int.
    const std::pair<int, const char*> cases[] = {{0, "00:00"},
                                                 {5, "00:05"},
                                                 {59, "00:59"},
                                                 {60, "01:00"},
                                                 {65, "01:05"},
                                                 {600, "10:00"},
                                                 {7507, "125:07"},
                                                 {-3, "-00:03"},
                                                 {-65, "-01:05"},
                                                 {INT32_MAX, "35791394:07"},
                                                 {INT32_MIN, "-35791394:08"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SliderTipWindow::text(value), text) << value;
}

TEST(PositionSliderDrawing, DrawnThumbIsARaisedButtonFaceBox) {
    PositionSlider slider;
    slider.setOrientation(0);
    slider.Move(0, 0, float(Twips::fromPixels(100)), float(Twips::fromPixels(16)));
    slider.show();
    // Without a thumb picture the thumb is a square as wide as the control is high.
    EXPECT_EQ(slider.thumbSize(), QSize(16, 16));
    const QImage& image = slider.surface();
    EXPECT_EQ(image.pixelColor(8, 8), OleColor::toQColor(PositionSlider::kButtonFace));
    // The corner belongs to the raised edge, not to the face.
    EXPECT_NE(image.pixelColor(15, 15), OleColor::toQColor(PositionSlider::kButtonFace));
}

TEST(PositionSliderBag, ReadPlacesWithoutEventsAndWritesOnlyChanges) {
    PropertyBag bag;
    bag.WriteProperty("Orientation", 0, 1);
    bag.WriteProperty("Max", 100, 10);
    bag.WriteProperty("Value", 50, 0);
    PositionSlider slider;
    QStringList log;
    // Set before the properties are read, so a Change fired by the reading would be caught.
    slider.sliderEvents().Change = [&] { log << "Change"; };
    slider.readProperties(bag);
    slider.Move(0, 0, float(Twips::fromPixels(116)), float(Twips::fromPixels(16)));
    slider.show();
    EXPECT_EQ(slider.Value(), 50);
    // The travel is 116 - 16 = 100 for a range of 100, so the value 50 stands at pixel 50.
    EXPECT_DOUBLE_EQ(slider.thumbLeft(), 50);
    EXPECT_TRUE(slider.setValue(50));
    EXPECT_TRUE(log.isEmpty());
    PropertyBag out;
    slider.writeProperties(out);
    // Orientation, Max and Value differ from their defaults; the properties left at theirs are not
    // written.
    EXPECT_EQ(out.count(), 3);
}

} // namespace
} // namespace korvane
