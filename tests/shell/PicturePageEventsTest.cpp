/*
 * Builds pages of alpha pictures, shapes and GIF animations from hand-made records, then checks
 * what the records set up and how the objects answer the mouse. The helpers make small pictures
 * and record strings, and the fixture stores the pictures as project members before a test opens
 * its page, because a record finds its picture by member name. Most tests then send mouse events
 * straight to one object and read back its look, the scripts gathered in window.ran and the sounds
 * played. Both lists keep growing, so a test either clears them or expects the earlier entries
 * too.
 */
#include "RecordingPageTest.h"
#include "core/ExtractionFolder.h"
#include "support/ArchiveBuilder.h"
#include "support/MediaFixtures.h"
#include "support/TinyGif.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A disc of one colour on a transparent square: the corners are transparent.
QImage disc(QColor colour, int side = 40) {
    // ARGB32 carries an alpha channel, so what the ellipse leaves unpainted stays at alpha 0. With
    // the default side the radius is 20 about the middle: (20, 20) is painted, while (1, 1) lies
    // more than 25 pixels out and stays transparent. The click tests rely on these two points.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(0, 0, side, side);
    return image;
}

// Encodes in memory. The format has to be named, because a buffer has no file name whose suffix
// could tell it, and PNG keeps the transparent corners.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A two-frame animation of 2 x 1 pixels: red then blue, 10 hundredths each.
QByteArray twoFrameGif() {
    return TinyGif(2, 1).frame(0, 0, 2, TinyGif::Red, 10).frame(0, 0, 2, TinyGif::Blue, 10).bytes();
}

// Positions and sizes count 15 units to a pixel, so a side of 600 gives a picture of 40 x 40
// pixels. The settings string packs several values separated by **qk**, the scale method first; a
// string without the separator holds the scale method alone.
QString alphaRecord(int index, const QString& text, int left, int top, int side, const QString& tag,
                    const QString& settings, const QString& opacity = "") {
    return record({"Aap", QString::number(index), text, QString::number(left), QString::number(top),
                   QString::number(side), QString::number(side), "False", opacity, "NULL", "", "",
                   tag, settings});
}

// The tag, which is the script a click runs, follows the sizes directly here, while an alpha
// picture's record has it next to last.
QString labelAt(int index, int left, int top, int side, const QString& tag) {
    return record({"obj2", QString::number(index), "", QString::number(left), QString::number(top),
                   QString::number(side), QString::number(side), tag, "1", "", "16777215", "0",
                   "0**qk**0", ""});
}

class PicturePageEventsTest : public RecordingPageTest {
  protected:
    // A default member's name starts with the page number and ends with the object's index:
    // 1aap1.pic is what alpha picture 1 of page 1 shows when its record names no other. The name
    // art.png follows no such pattern, so a record has to name it.
    PicturePageEventsTest() : RecordingPageTest("Pictures") {
        project.memberImage("1aap1.pic", disc(Qt::red));
        project.memberImage("art.png", disc(Qt::green));
        // One colour for each button state, so the centre pixel alone tells which of the three
        // pictures is showing.
        Members pack = {{"normal.png", png(disc(Qt::red))},
                        {"over.png", png(disc(Qt::green))},
                        {"down.png", png(disc(Qt::blue))}};
        const QString packPath = scratch.file("pack.pic");
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(buildArchive(packPath, pack));
        project.member("1aap3.pic", readFile(packPath));
        project.member("1P1.gif", twoFrameGif());
    }

    // Delivers press and release synchronously to the given widget, which must not be null. No
    // window system picks the receiver, so an object that passes a click on to what lies below has
    // to do so itself. The release reports no buttons held, as Qt gives the state after the event.
    static void click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF global = target->mapToGlobal(QPointF(at));
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), global, button, button,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(target, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(target, &up);
    }
    // No button is held, so the object sees plain hovering and not a drag.
    static void move(QWidget* target, QPoint at) {
        QMouseEvent moved(QEvent::MouseMove, QPointF(at), target->mapToGlobal(QPointF(at)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &moved);
    }
    // Reads the picture as the control draws it, so scaling, opacity and state changes count. For
    // a 40 x 40 picture it samples (20, 20), well inside the disc.
    static QColor centreColour(AlphaPicture& picture) {
        const QImage drawn = picture.grabPicture();
        return drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    }

    TempFolder scratch;
};

} // namespace

TEST_F(PicturePageEventsTest, RecordsBuildPicturesShapesAndAnAnimationRevealedByTheirFlags) {
    // In the text field #QK# ends the tooltip, and the file name marker names the member to show.
    // Record 2 therefore has the tooltip Logo and shows art.png, while record 4 spells the marker
    // in capitals and keeps its whole text as the tooltip.
    open({alphaRecord(1, "Ball", 300, 300, 600, "", "1"),
          alphaRecord(2, "Logo#QK#False#<File name>=# :art.png", 1200, 300, 600, "",
                      "2**qk**0**qk**Hi <var>who</var>", "50"),
          alphaRecord(4, "Caps#<FILE NAME>=# :art.png", 2100, 300, 600, "", "0"),
          record({"Shaper1", "1", "3", "300", "1200", "600", "600", "shape", "1", "Tip", "255", "0",
                  "2", "0**qk**45**qk**5**qk**Star**qk**0**qk**20**qk**65280"}),
          record({"gif", "1", "", "1200", "1200", "300", "300", "16777215", "", "", "", "True",
                  "anim", ""})});

    AlphaPicture* ball = window.alphaPictures(1);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->isVisible());
    EXPECT_EQ(ball->ToolTipText(), "Ball");
    EXPECT_EQ(ball->ScaleMethod(), 1) << "a short settings field is the scale method";
    EXPECT_EQ(centreColour(*ball), QColor(Qt::red));

    AlphaPicture* logo = window.alphaPictures(2);
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->isVisible()) << "its flag hides it at the reveal";
    EXPECT_EQ(logo->ToolTipText(), "Logo");
    EXPECT_EQ(logo->Opacity(), 50);
    EXPECT_EQ(logo->ScaleMethod(), 2);
    // Only the green channel is compared: the green disc has 255 there and the red one 0, whatever
    // the opacity of 50 does to the rest.
    EXPECT_EQ(centreColour(*logo).green(), 255) << "the named member, not the default one";

    AlphaPicture* caps = window.alphaPictures(4);
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->ToolTipText(), "Caps#<FILE NAME>=# :art.png")
        << "a marker in other letters names no member";

    // The numbers in the shape's last field are told apart by position: the third part, 5, is the
    // number of sides, the fourth the text, the sixth the transparency and the seventh the fill
    // colour.
    AlphaShape* shape = window.shapes(1);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->isVisible());
    EXPECT_EQ(shape->Shape(), 3);
    EXPECT_EQ(shape->PolygonSides(), 5);
    EXPECT_EQ(shape->ShapeText(), "Star");
    EXPECT_EQ(shape->BackTransparency(), 20);
    EXPECT_EQ(shape->FillColor(), 65280);
    EXPECT_EQ(shape->ToolTipText(), "Tip");

    // The record asks for 300 x 300 units, which would be 20 x 20 pixels, yet the control takes
    // the 2 x 1 pixels of the animation.
    AnimatedGif* gif = window.gifs(1);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->GifTotalFrames(), 2);
    EXPECT_TRUE(gif->TimerStatus()) << "an animation of two frames plays";
    EXPECT_EQ(gif->size(), QSize(2, 1)) << "the animation's own size";
    EXPECT_TRUE(QDir(ExtractionFolder::path()).entryList(QDir::Files).isEmpty())
        << "no extracted copy stays behind";
    EXPECT_FALSE(window.buildingAlphaPicture());
}

// Counts the font changes that reach each alpha picture's caption, by the picture.
class CaptionFontChanges : public QObject {
  public:
    // Filtering on the application shows every widget's events before the widget gets them, so
    // captions made later, during the page build, are counted without knowing them in advance.
    CaptionFontChanges() { QCoreApplication::instance()->installEventFilter(this); }
    ~CaptionFontChanges() override { QCoreApplication::instance()->removeEventFilter(this); }
    std::map<const QObject*, int> byPicture;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange && qobject_cast<Label*>(watched) &&
            qobject_cast<AlphaPicture*>(watched->parent()))
            ++byPicture[watched->parent()];
        // Returning false lets the event go on to the caption; true would swallow the font change
        // being counted.
        return false;
    }
};

TEST_F(PicturePageEventsTest, ACaptionTakesTheRecordsFontPartsAsOneFont) {
    // Has to exist before open(), since the font changes happen while the page is built.
    const CaptionFontChanges changes;
    open({alphaRecord(1, "Plain", 300, 300, 600, "", "0"),
          alphaRecord(2, "Styled", 1200, 300, 600, "",
                      "0**qk**0**qk**Hello World**qk**255**qk**No Such Font**qk**14**qk**"
                      "True**qk**True**qk**True**qk**False**qk**0**qk**2**qk**2**qk**2**qk**50**"
                      "qk**0**qk**0")});
    AlphaPicture* plain = window.alphaPictures(1);
    AlphaPicture* styled = window.alphaPictures(2);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(styled, nullptr);
    // Made alike from the template; the list's five font parts then reach the caption as one.
    EXPECT_EQ(changes.byPicture.at(styled) - changes.byPicture.at(plain), 1);
    EXPECT_EQ(styled->FontSize(), 14);
    EXPECT_TRUE(styled->FontBold());
    EXPECT_TRUE(styled->FontUnderline());
    EXPECT_TRUE(styled->FontItalic());
    EXPECT_EQ(styled->Caption(), "Hello World");
    const auto* caption = styled->findChild<Label*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->font(), styled->Font().toQFont());
    // Sized to its text in that font and centred on the picture.
    EXPECT_EQ(caption->size(),
              QFontMetrics(caption->font()).size(Qt::TextShowMnemonic, "Hello World"));
    EXPECT_EQ(caption->geometry().center(), styled->rect().center());
}

// A page of alpha pictures lets pending events run after each picture: a timer that is due
// while it is built runs then, before the build ends. A click that the window system hands to a
// window meanwhile waits, and runs once the page is built: no script of an object runs on a
// half-built page.
TEST_F(PicturePageEventsTest, ATimerRunsWhileAPageOfPicturesIsBuiltAndAClickWaitsForTheEnd) {
    // Page 3 is stored before open() and stays unbuilt until the page number changes, which leaves
    // time to queue the timer and the click first.
    project.page("3", {formRecord("Many"), alphaRecord(1, "One", 300, 300, 600, "", "0"),
                       alphaRecord(2, "Two", 1200, 300, 600, "", "0"),
                       alphaRecord(3, "Three", 2100, 300, 600, "", "0")});
    open({labelAt(1, 300, 300, 600, "")});
    // What each event saw when it ran: whether a picture was being built, and how many were.
    struct Seen {
        bool ran = false;
        bool building = false;
        int pictures = 0;
    };
    Seen clicked, timed;
    const auto note = [&](Seen& seen) {
        // The array's count includes one element that is none of the page's pictures, so a page
        // with three pictures counts 4 and gives 3 here.
        seen = {true, window.buildingAlphaPicture(), window.alphaPictures.count() - 1};
    };
    QWidget other;
    other.resize(40, 40);
    other.show();
    ASSERT_NE(other.windowHandle(), nullptr);
    class ClickTarget : public QObject {
      public:
        explicit ClickTarget(std::function<void()> pressed) : m_pressed(std::move(pressed)) {}

      protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonRelease) m_pressed();
            return false;
        }

      private:
        std::function<void()> m_pressed;
    } target([&] { note(clicked); });
    other.installEventFilter(&target);
    // Posted to the QWindow and not sent to the widget, so the click takes the way through the
    // window's event handling. Sending it would run it at once, before the build had begun.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            other.windowHandle(), new QMouseEvent(type, QPointF(5, 5), QPointF(5, 5),
                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QTimer::singleShot(0, &other, [&] { note(timed); });
    // The page is built before this call returns, so the checks below see the finished build
    // without an event loop having run in between.
    window.pageNumber.setText("3");

    EXPECT_TRUE(timed.ran);
    EXPECT_TRUE(timed.building) << "the timer ran inside a picture's record";
    EXPECT_LT(timed.pictures, 3) << "before the last picture was made";
    EXPECT_EQ(window.alphaPictures.count() - 1, 3);
    EXPECT_FALSE(clicked.ran) << "the click waits for the end of the build";
    ASSERT_TRUE(waitUntil([&] { return clicked.ran; }));
    EXPECT_FALSE(clicked.building);
    EXPECT_EQ(clicked.pictures, 3) << "it reached the finished page";
}

TEST_F(PicturePageEventsTest, AClickOnATransparentCornerReachesTheObjectBelow) {
    // The label covers pixels 20 to 120 of the page and the ball 20 to 60, so the ball's corner
    // point (1, 1) falls on the label at (21, 21). In the ball's tag the part before *#Over#* runs
    // on a click and the part after it on hover.
    open({labelAt(1, 300, 300, 1500, "below"),
          alphaRecord(1, "Ball", 300, 300, 600, "on top*#Over#*hover", "0")});
    AlphaPicture* ball = window.alphaPictures(1);
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->size(), QSize(40, 40));

    click(ball, QPoint(20, 20));
    EXPECT_EQ(window.ran, QStringList{"on top"});
    EXPECT_EQ(sounds(), QStringList{"enter"});
    window.ran.clear();
    click(ball, QPoint(1, 1));
    EXPECT_EQ(window.ran, QStringList{"below"});
}

TEST_F(PicturePageEventsTest, HoverLightensOnceAndPressShiftsTheLightModeButton) {
    open({alphaRecord(1, "Ball", 300, 300, 600, "go*#Over#*hover", "0**qk**1")});
    AlphaPicture* ball = window.alphaPictures(1);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->ShadowEnabled());
    EXPECT_EQ(ball->ShadowOpacity(), 15);
    EXPECT_EQ(ball->MousePointer(), 99);

    // The second move stays inside the disc. Were each move taken as a new entry, the hover script
    // and sound would appear twice.
    move(ball, QPoint(20, 20));
    move(ball, QPoint(21, 20));
    EXPECT_EQ(ball->IntensityOffset(), 20);
    EXPECT_EQ(window.ran, QStringList{"hover"}) << "one hover script for one entry";
    EXPECT_EQ(sounds(), QStringList{"enter"});

    const QPointF at(20, 20);
    QMouseEvent down(QEvent::MouseButtonPress, at, ball->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ball, &down);
    EXPECT_EQ(ball->IntensityOffset(), -20);
    QMouseEvent up(QEvent::MouseButtonRelease, at, ball->mapToGlobal(at), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ball, &up);
    EXPECT_EQ(ball->IntensityOffset(), 20);
    EXPECT_TRUE(ball->hitContains(QPoint(20, 20))) << "the release puts the hit area back";

    // Giving up the capture ends the hover, so the offset goes from 20 back to 0. The right button
    // press below then starts from the resting look.
    ball->releaseMouseCapture();
    EXPECT_EQ(ball->IntensityOffset(), 0);
    const QPointF at2(20, 20);
    QMouseEvent right(QEvent::MouseButtonPress, at2, ball->mapToGlobal(at2), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ball, &right);
    EXPECT_EQ(ball->IntensityOffset(), 0) << "the right button changes no look";
}

TEST_F(PicturePageEventsTest, PackButtonSwapsItsThreePictures) {
    // The second settings value, 5, makes the picture a button fed from the archive in 1aap3.pic;
    // a value of 1 gives the button that lightens and darkens instead.
    open({alphaRecord(3, "Pack", 300, 300, 600, "", "0**qk**5")});
    AlphaPicture* button = window.alphaPictures(3);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(centreColour(*button), QColor(Qt::red));
    EXPECT_EQ(button->MousePointer(), 99);

    move(button, QPoint(20, 20));
    EXPECT_EQ(centreColour(*button), QColor(Qt::green));
    const QPointF at(20, 20);
    QMouseEvent down(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &down);
    EXPECT_EQ(centreColour(*button), QColor(Qt::blue));
    // No release was sent, so this also checks that a button still held down falls straight back
    // to its normal picture.
    button->releaseMouseCapture();
    EXPECT_EQ(centreColour(*button), QColor(Qt::red));
}

TEST_F(PicturePageEventsTest, ShapesAndAnimationsRunTheirTags) {
    // The ***code*** mark splits a tag into scripts that run in order from a single click.
    open({record({"Shaper1", "1", "0", "300", "300", "600", "600", "shape a***code***shape b", "1",
                  "", "255", "0", "1", "0"}),
          record({"gif", "1", "", "1500", "300", "300", "300", "16777215", "", "", "", "True",
                  "anim", ""})});
    AlphaShape* shape = window.shapes(1);
    ASSERT_NE(shape, nullptr);
    click(shape, QPoint(20, 20));
    EXPECT_EQ(window.ran, QStringList({"shape a", "shape b"}));
    EXPECT_EQ(sounds(), QStringList{"enter"});
    // The click has already played enter, and the list is not cleared, so the hover adds cross as
    // a second entry. The second move must add nothing.
    move(shape, QPoint(21, 20));
    move(shape, QPoint(22, 20));
    EXPECT_EQ(sounds(), QStringList({"enter", "cross"})) << "the hover sound plays once";

    window.ran.clear();
    // The animation is only 2 x 1 pixels, so (1, 0) is its right-hand pixel.
    click(window.gifs(1), QPoint(1, 0), Qt::RightButton);
    EXPECT_EQ(window.ran, QStringList{"anim"}) << "any button";
}
