/*
 * Builds page records for two kinds of picture control, opens them through the fixture and
 * compares the controls with the record fields. Simulated mouse input then runs their scripts,
 * which the window collects in ran in the order they ran. Each test pairs a fully specified
 * control at index 1 with a sparse one at index 2, whose empty tag must run nothing. The list is
 * cleared between interactions, so each expectation covers one of them alone.
 */
#include "controls/buttons/ThreePictureButton.h"
#include "controls/buttons/Tile.h"
#include "controls/pictures/AlphaShape.h"
#include "shell/MainWindow.h"
#include "toolkit/Label.h"

#include "RecordingPageTest.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The index also sets the position, 150 + 1700 * index: 1850 for tile 1 and 3550 for tile 2.
QString tileRecord(int index, const QString& tag, const QString& spec) {
    return record({"metrodes1", QString::number(index), "0", "300",
                   QString::number(150 + 1700 * index), "1575", "4800", tag, "0", "tile tip",
                   "16711680", "16777215", "1", spec});
}

QString buttonRecord(int index, const QString& tag) {
    return record({"imageover", QString::number(index), "Go", "6000",
                   QString::number(150 + 1000 * index), "600", "900", tag, "16777215", "16777215",
                   "10**qk**Arial", "", "button tip", ""});
}

QImage face(QRgb colour) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// sendEvent delivers both events before it returns, so callers can check the scripts right after
// the call. The release carries NoButton because no button is still held by then.
void click(QWidget& widget, QPointF at) {
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

class PictureButtonPageTest : public RecordingPageTest {
  protected:
    PictureButtonPageTest() : RecordingPageTest("Tiles") {}
};

} // namespace

TEST_F(PictureButtonPageTest, TileRecordSetsItsPartsAndItsClickAndHoverRunTheirScripts) {
    project.memberImage("1metro1.pic", face(qRgb(0, 0, 255)));
    open({tileRecord(1, "a***code***b*#Over#*h",
                     "0**qk**0**qk**4**qk**Music**qk**20**qk**0**qk**65280**qk**3**qk**Arial"
                     "**qk**True**qk**False**qk**spec tip**qk**14**qk**1"),
          tileRecord(2, "", "0**qk**0**qk**0")});
    Tile* tile = window.tiles(1);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->Visible());
    EXPECT_EQ(tile->Caption(), QStringLiteral("Music"));
    EXPECT_EQ(tile->FontName(), QStringLiteral("Arial"));
    EXPECT_TRUE(tile->FontBold());
    EXPECT_FLOAT_EQ(tile->FontSize(), 14);
    EXPECT_EQ(tile->Value(), 1);
    EXPECT_EQ(tile->FillStyle(), 3);
    // The record's own colour field gives this value, not the 65280 inside the spec. Likewise the
    // record's tip goes to tot() and the spec's to ToolTipText().
    EXPECT_EQ(tile->BackColor(), 16711680);
    EXPECT_EQ(tile->tot(), QStringLiteral("tile tip"));
    EXPECT_EQ(tile->ToolTipText(), QStringLiteral("spec tip"));
    EXPECT_EQ(tile->icon().ImageType(), 10);
    // A short spec still lays the tile out; the template's caption stays.
    ASSERT_NE(window.tiles(2), nullptr);
    EXPECT_EQ(window.tiles(2)->Caption(), QStringLiteral("Label1"));

    tile->onOverlayEnter();
    // Hovering runs only the part of the tag after *#Over#*.
    EXPECT_EQ(window.ran, QStringList({"h"}));
    EXPECT_EQ(sounds(), QStringList({"enter"}));
    window.ran.clear();
    click(tile->overlay(), QPointF(10, 10));
    // The click takes the part before *#Over#* and splits it at ***code***, giving two scripts in
    // order.
    EXPECT_EQ(window.ran, QStringList({"a", "b"}));
    tile->onOverlayExit();
    // After the pointer leaves, the background has the spec's fill style.
    EXPECT_EQ(tile->background().FillStyle(), 3);
    window.ran.clear();
    click(window.tiles(2)->overlay(), QPointF(10, 10));
    EXPECT_TRUE(window.ran.isEmpty());
}

TEST_F(PictureButtonPageTest, ThreePictureButtonTakesItsPicturesAndItsClickRunsTheWholeTag) {
    project.memberImage("1p1Normal.pic", face(qRgb(255, 0, 0)));
    project.memberImage("1p1Down.pic", face(qRgb(0, 255, 0)));
    // The length is explicit: a six-byte GIF signature, then a width and height of 65535 each,
    // with no image data behind them.
    project.member("1p1Over.pic", QByteArray("GIF89a\xff\xff\xff\xff", 10));
    open({buttonRecord(1, "a***code***b*#Over#*h"), buttonRecord(2, "")});
    ThreePictureButton* button = window.threePictureButtons(1);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Visible());
    EXPECT_EQ(button->Caption(), QStringLiteral("Go"));
    EXPECT_EQ(button->ToolTipText(), QStringLiteral("button tip"));
    EXPECT_FLOAT_EQ(button->FontSize(), 10);
    // A width of 20 shows that the member picture was loaded, since the template's face is 48
    // wide.
    EXPECT_EQ(button->PictureOnMouseLeave().pixelWidth(), 20);
    EXPECT_EQ(button->PictureOnMouseDown().pixelWidth(), 20);
    // The crafted hover picture gives a button without a hover picture.
    EXPECT_EQ(button->PictureOnMouseMove().Type(), Picture::None);
    // Without members the template's round face stays.
    EXPECT_EQ(window.threePictureButtons(2)->PictureOnMouseLeave().pixelWidth(), 48);

    click(*button, QPointF(5, 5));
    // Unlike a tile, this button does not split at *#Over#*, so the marker and the hover part stay
    // in the second script.
    EXPECT_EQ(window.ran, QStringList({"a", "b*#Over#*h"}));
    // Press and release together play the sound once.
    EXPECT_EQ(sounds(), QStringList({"enter"}));
    window.ran.clear();
    click(*window.threePictureButtons(2), QPointF(5, 5));
    EXPECT_TRUE(window.ran.isEmpty());
}
