/*
 * Checks a button that swaps its background between three pictures, cuts its outline from the
 * picture by a mask colour and carries a caption label. Hover is found by polling: a mouse move
 * starts the poll, and each tick compares the cursor with the button and chooses the picture. The
 * tests supply the cursor position and call the tick by hand, so a change of cursor or press shows
 * only after the next onMousePosTimer call.
 */
#include "controls/buttons/ThreePictureButton.h"

#include "toolkit/Label.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/PropertyBag.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A 10 x 10 bitmap of one colour with a white left half, which is the mask colour below.
Picture picture(QRgb colour) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    return Picture::fromBitmap(image);
}

// Each colour uses a channel of its own, so one pixel tells which of the three pictures is shown.
const QRgb kAway = qRgb(200, 0, 0);
const QRgb kOver = qRgb(0, 200, 0);
const QRgb kDown = qRgb(0, 0, 200);

// A button of 40 x 20 pixels on a host, its cursor a point the test moves.
class ThreePictureButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.resize(200, 100);
        button = new ThreePictureButton(&host);
        button->initProperties();
        // Set before any picture, so the white halves are already cut out when the first picture
        // arrives.
        button->setMaskColor(0xFFFFFF);
        button->setGeometry(20, 20, 40, 20);
        host.show();
        // The lambda reads the member at each call, so a test only has to assign cursor before the
        // next tick.
        button->setCursorSource([this] { return cursor; });
        button->buttonEvents().MouseLeave = [this] { log << "MouseLeave"; };
        button->events().Click = [this] { log << "Click"; };
        button->events().MouseUp = [this](int, int, float, float) { log << "MouseUp"; };
        button->events().MouseDown = [this](int, int, float, float) { log << "MouseDown"; };
    }
    // Both points are on the screen, as a cursor position is. The button is 40 wide, so x 30 is on
    // it and x 60 past its right edge.
    QPoint inside() const { return button->mapToGlobal(QPoint(30, 10)); }
    QPoint outside() const { return button->mapToGlobal(QPoint(60, 10)); }
    // The 10 x 10 picture is stretched over 40 x 20, so (30, 10) falls on its pixel (7, 5), in the
    // coloured half.
    QRgb shown() const { return button->backgroundImage().pixel(30, 10); }
    void send(QEvent::Type type, QPoint local, Qt::MouseButton b = Qt::LeftButton) {
        QMouseEvent event(type, local, button->mapToGlobal(local), b,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(b),
                          Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    }

    QWidget host;
    ThreePictureButton* button = nullptr;
    QPoint cursor;
    QStringList log;
};

TEST_F(ThreePictureButtonTest, PollShowsHoverThenPressedAndLeavesOnce) {
    button->setPictureOnMouseLeave(picture(kAway));
    button->setPictureOnMouseMove(picture(kOver));
    button->setPictureOnMouseDown(picture(kDown));
    // The picture for the pointer being away appears as soon as it is set, without a tick.
    EXPECT_EQ(shown(), kAway);
    EXPECT_FALSE(button->pollRunning());
    // The move does no more than start the poll; the hover picture needs the tick below.
    send(QEvent::MouseMove, QPoint(30, 10));
    EXPECT_TRUE(button->pollRunning());
    cursor = inside();
    button->onMousePosTimer();
    EXPECT_EQ(shown(), kOver);
    send(QEvent::MouseButtonPress, QPoint(30, 10));
    button->onMousePosTimer();
    EXPECT_EQ(shown(), kDown);
    // No release was sent, so the pointer leaves with the button still down: the away picture wins
    // over the pressed one and the poll stops.
    cursor = outside();
    button->onMousePosTimer();
    EXPECT_EQ(shown(), kAway);
    EXPECT_FALSE(button->pollRunning());
    button->onMousePosTimer(); // a stray tick after the stop raises nothing more
    EXPECT_EQ(log.count("MouseLeave"), 1);
}

TEST_F(ThreePictureButtonTest, MissingPicturesKeepTheFaceAndTransparentPixelsStayInside) {
    button->setPictureOnMouseLeave(picture(kAway));
    send(QEvent::MouseMove, QPoint(30, 10));
    // Over a pixel of the mask colour, still within the rectangle: the hover goes on.
    cursor = button->mapToGlobal(QPoint(2, 10));
    button->onMousePosTimer();
    // With no hover picture set, the tick leaves the current picture in place instead of clearing
    // it.
    EXPECT_EQ(shown(), kAway);
    EXPECT_TRUE(button->pollRunning());
    // No hover picture: a press shows the hover picture when there is one, else nothing new.
    button->setPictureOnMouseMove(picture(kOver));
    send(QEvent::MouseButtonPress, QPoint(30, 10));
    button->onMousePosTimer();
    EXPECT_EQ(shown(), kOver);
    EXPECT_TRUE(log.isEmpty() || !log.contains("MouseLeave"));
}

// The shape is tested at one point in each half of the stretched picture: x 2 is in the white
// part, x 35 in the coloured one.
TEST_F(ThreePictureButtonTest, ShapeLeavesOutTheMaskColour) {
    button->setPictureOnMouseLeave(picture(kAway));
    EXPECT_FALSE(button->shape().contains(QPoint(2, 2)));
    EXPECT_TRUE(button->shape().contains(QPoint(35, 2)));
    // A new mask colour cuts the shape again from the same picture.
    button->setMaskColor(0x0000C8);
    // 0x0000C8 has red in the low byte, 200, which is the colour of kAway. The two halves change
    // roles: white now belongs to the shape and red is cut out.
    EXPECT_TRUE(button->shape().contains(QPoint(2, 2)));
    EXPECT_FALSE(button->shape().contains(QPoint(35, 2)));
}

TEST_F(ThreePictureButtonTest, CaptionMovesDoNotStartThePollAndItsReleaseRaisesNoMouseUp) {
    button->setCaption(QStringLiteral("Go"));
    const QPoint onCaption = button->captionLabel().geometry().center();
    // The event goes to the button and not to the label, so the button must tell by the position
    // that the pointer is over the caption.
    send(QEvent::MouseMove, onCaption);
    EXPECT_FALSE(button->pollRunning());
    send(QEvent::MouseButtonPress, onCaption);
    EXPECT_TRUE(button->pressed());
    send(QEvent::MouseButtonRelease, onCaption);
    EXPECT_FALSE(button->pressed());
    // A press on the caption counts as one on the button, with MouseDown and Click.
    EXPECT_EQ(log, QStringList({"MouseDown", "Click"}));
}

TEST_F(ThreePictureButtonTest, CaptionIsCentredOnCaptionChangeButNotOnFontChange) {
    button->setCaption(QStringLiteral("Hello"));
    const QPoint centred = button->captionLabel().pos();
    // The button is 40 wide, so the label's middle belongs at 20; one pixel of play allows for an
    // odd label width.
    EXPECT_NEAR(centred.x() + button->captionLabel().width() / 2.0, 20, 1);
    button->setFontSize(30);
    EXPECT_EQ(button->captionLabel().pos(), centred);
}

TEST_F(ThreePictureButtonTest, ShowPictureTogglesTheBackground) {
    button->setPictureOnMouseLeave(picture(kAway));
    ASSERT_FALSE(button->backgroundImage().isNull());
    button->setShowPicture(true); // a picture is shown: it is cleared
    EXPECT_TRUE(button->backgroundImage().isNull());
    // The same argument as before has the opposite effect: what is shown at the moment decides,
    // not the value passed.
    button->setShowPicture(true);
    EXPECT_EQ(shown(), kAway);
}

TEST_F(ThreePictureButtonTest, BagReadsBackTheWholeFont) {
    StdFont font;
    font.setName(QStringLiteral("Arial"));
    font.setSize(14);
    font.setBold(true);
    font.setItalic(true);
    button->setFont(font);
    button->setCaption(QStringLiteral("Caption"));
    button->setForeColor(0x00FF00);
    button->setPictureOnMouseMove(picture(kOver));
    PropertyBag bag;
    button->writeProperties(bag);
    ThreePictureButton copy(&host);
    copy.readProperties(bag);
    EXPECT_EQ(copy.Font(), font);
    EXPECT_EQ(copy.Caption(), QStringLiteral("Caption"));
    EXPECT_EQ(copy.ForeColor(), 0x00FF00);
    // A width of 10 shows that the stored picture is the original and not the one stretched to the
    // button.
    EXPECT_EQ(copy.PictureOnMouseMove().pixelWidth(), 10);
    EXPECT_EQ(copy.PictureOnMouseLeave().Type(), Picture::None);
    // A bag that names only a face gives that face.
    PropertyBag named;
    // Here the key holds plain text instead of a font object, and the text is taken as the font
    // name.
    named.WriteProperty(QStringLiteral("Font"), QStringLiteral("Tahoma"));
    copy.readProperties(named);
    EXPECT_EQ(copy.FontName(), QStringLiteral("Tahoma"));
}

TEST_F(ThreePictureButtonTest, HostileFilesGiveAFaceWithoutThatPicture) {
    QTemporaryDir dir;
    QFile crafted(dir.filePath("p.pic"));
    ASSERT_TRUE(crafted.open(QIODevice::WriteOnly));
    // Starts with the BM signature of a bitmap, so it looks like one at first, but the bytes after
    // it make no usable header.
    crafted.write(QByteArray("BM\xff\xff\xff\x7f", 6) + QByteArray(64, '\xff'));
    // Closing writes the buffered bytes out; the loader would otherwise find an empty or partial
    // file.
    crafted.close();
    for (const QString& path : {crafted.fileName(), dir.filePath("missing.pic")}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<Picture> loaded = PictureLoader::LoadPicture(path);
        // A failed load and an empty picture end up the same, as a Picture without an image, so
        // the button needs no case of its own for failure.
        button->setPictureOnMouseLeave(loaded.value_or(Picture()));
        EXPECT_TRUE(button->backgroundImage().isNull());
        EXPECT_TRUE(button->shape().isEmpty());
    }
}

} // namespace
} // namespace korvane
