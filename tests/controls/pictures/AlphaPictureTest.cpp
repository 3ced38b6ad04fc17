#include "controls/pictures/AlphaPicture.h"
#include "controls/pictures/AlphaPictureHub.h"
#include "support/MediaFixtures.h"
#include "toolkit/Label.h"
#include "toolkit/PropertyBag.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace korvane {
namespace {

// A 40 x 40 picture with transparent margins: opaque squares A (5..14, 5..14) and
// B (25..34, 5..14) on one row band, and C (25..34, 25..34) below B.
QImage threeSquares() {
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(5, 5, 10, 10, QColor(255, 0, 0));
    p.fillRect(25, 5, 10, 10, QColor(0, 0, 255));
    p.fillRect(25, 25, 10, 10, QColor(0, 128, 0));
    return image;
}

QByteArray encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A page: a grey container with pictures on it.
class AlphaPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page.resize(200, 200);
        page.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(200, 200, 200));
        page.setPalette(palette);
    }

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    AlphaPicture* picture(const QImage& image, QPoint at = {0, 0}) {
        auto* p = new AlphaPicture(&page);
        p->setCaption("");
        p->setAutoSize(false);
        p->setGeometry(QRect(at, image.size()));
        p->Move(float(at.x() * 15), float(at.y() * 15), float(image.width() * 15),
                float(image.height() * 15));
        p->setScaleMethod(PictureGeometry::ActualSize);
        EXPECT_TRUE(p->LoadImage_FromArray(encode(image, "PNG")));
        p->show();
        return p;
    }

    static QColor pixel(const QImage& grab, int x, int y) { return grab.pixelColor(x, y); }

    QTemporaryDir dir;
    QWidget page;
};

struct HitCase {
    QPoint point;
    bool inside[4]; // HitTest 0..3
};

TEST_F(AlphaPictureTest, HitStylesFollowTheOpaquePixels) {
    AlphaPicture* p = picture(threeSquares());
    const HitCase cases[] = {
        {{20, 10}, {true, true, true, false}},   // between A and B on one row
        {{10, 30}, {true, true, false, false}},  // below A, left of C
        {{2, 2}, {true, false, false, false}},   // transparent margin
        {{30, 30}, {true, true, true, true}},    // inside C
        {{38, 38}, {true, false, false, false}}, // transparent corner
    };
    for (int style = 0; style < 4; ++style) {
        ASSERT_TRUE(p->setHitTest(style));
        for (const HitCase& c : cases)
            EXPECT_EQ(p->hitContains(c.point), c.inside[style])
                << "style " << style << " at " << c.point.x() << "," << c.point.y();
    }
}

TEST_F(AlphaPictureTest, PressAndReleaseOffsetsLeaveTheHitAreaOnTheOpaquePixels) {
    AlphaPicture* p = picture(threeSquares());
    p->setHitTest(3);
    int32_t x = 1, y = 1, sx = 0, sy = 0;
    p->OffsetImage(true, x, y, sx, sy);
    EXPECT_TRUE(p->hitContains({6, 6}));  // pixel (5, 5) drawn one further
    EXPECT_FALSE(p->hitContains({5, 5})); // now outside
    x = y = 0;
    p->OffsetImage(true, x, y, sx, sy);
    EXPECT_TRUE(p->hitContains({5, 5}));
    EXPECT_FALSE(p->hitContains({2, 2}));
    int32_t gx = -1, gy = -1, gsx = 0, gsy = 0;
    p->OffsetImage(false, gx, gy, gsx, gsy);
    EXPECT_EQ(QPoint(gx, gy), QPoint(0, 0));
    EXPECT_EQ(QPoint(gsx, gsy), QPoint(2, 2)); // shadow offsets of 0 were left alone
}

TEST_F(AlphaPictureTest, DrawsWithAlphaOverThePageAndItsShadow) {
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(5, 5, 10, 10, QColor(255, 0, 0, 128));
    AlphaPicture* p = picture(image, {10, 10});
    const QImage plain = page.grab().toImage();
    EXPECT_EQ(pixel(plain, 11, 11), QColor(200, 200, 200)); // transparent margin
    const QColor blended = pixel(plain, 20, 20);
    EXPECT_NEAR(blended.red(), 227, 2); // half red over grey
    EXPECT_NEAR(blended.green(), 100, 2);

    p->setShadowDepth(0);
    p->OffsetShadow(4, 4);
    p->setShadowOpacity(100);
    p->setShadowColor(0);
    p->setShadowEnabled(true);
    const QImage shaded = page.grab().toImage();
    // Right of the picture's square, where only the shadow (half alpha, black) lies.
    EXPECT_NEAR(pixel(shaded, 10 + 17, 10 + 17).red(), 100, 3);
    EXPECT_EQ(pixel(shaded, 10 + 3, 10 + 3), QColor(200, 200, 200));

    p->setOpacity(50);
    p->setShadowOpacity(1); // 1 * 50 / 100 = 0: no shadow
    const QImage faded = page.grab().toImage();
    EXPECT_EQ(pixel(faded, 10 + 17, 10 + 17), QColor(200, 200, 200));
}

TEST_F(AlphaPictureTest, SettingsMadeBeforeTheFirstLookAreComposedOnce) {
    // A picture of a page being built: loaded and set up hidden, as a page record does.
    auto* p = new AlphaPicture(&page);
    p->setAutoSize(false);
    p->Move(0, 0, 40 * 15, 40 * 15);
    ASSERT_TRUE(p->LoadImage_FromArray(encode(threeSquares(), "PNG")));
    p->setScaleMethod(PictureGeometry::ActualSize);
    p->setShadowColor(0);
    p->setShadowDepth(0);
    p->OffsetShadow(3, 3);
    p->setShadowOpacity(100);
    p->setShadowEnabled(true);
    p->setHitTest(3);
    p->Move(0, 0, 50 * 15, 50 * 15);
    const int before = p->framesComposed();
    // The first look composes it, with every setting made so far; the hit area comes with it.
    p->show();
    const QImage shown = page.grab().toImage();
    EXPECT_TRUE(p->hitContains({30, 30}));
    EXPECT_FALSE(p->hitContains({20, 10}));
    EXPECT_EQ(p->framesComposed(), before + 1);
    // At its own size, centred in the larger control: C at 30..39, its shadow 3 further.
    EXPECT_EQ(pixel(shown, 12, 12), QColor(255, 0, 0));
    EXPECT_EQ(pixel(shown, 41, 41), QColor(0, 0, 0));
    EXPECT_EQ(pixel(shown, 45, 45), QColor(200, 200, 200));
    // A change after the look was composed is seen at once.
    p->setHitTest(0);
    EXPECT_TRUE(p->hitContains({20, 10}));
}

TEST_F(AlphaPictureTest, MirrorMaskAndInversionApplyInOrder) {
    // An opaque bitmap: white background, a red pixel top left, a blue one bottom right.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(7, 7, Qt::blue);
    AlphaPicture* p = picture(image);
    ASSERT_TRUE(p->setMirror(1));
    ASSERT_TRUE(p->setMirror(2)); // flips by 3: top-bottom only remains
    EXPECT_FALSE(p->setMirror(4));
    QImage g = p->grabPicture();
    EXPECT_EQ(pixel(g, 0, 7), QColor(Qt::red));
    EXPECT_EQ(pixel(g, 7, 0), QColor(Qt::blue));

    // Key the top-right corner (white) out, then invert: the keyed pixels stay transparent.
    // Key the top-left corner (white after the flip) out, then invert: the keyed pixels stay
    // transparent.
    ASSERT_TRUE(p->setMaskUsed(2));
    p->setInversedImage(true);
    g = page.grab().toImage();
    EXPECT_EQ(pixel(g, 3, 3), QColor(200, 200, 200));
    EXPECT_EQ(pixel(g, 0, 7), QColor(0, 255, 255)); // red inverted
    EXPECT_EQ(pixel(g, 7, 0), QColor(255, 255, 0)); // blue inverted
    // A picture with its own transparency takes no key.
    AlphaPicture* q = picture(threeSquares(), {50, 0});
    EXPECT_FALSE(q->setMaskUsed(2));
    EXPECT_EQ(q->MaskUsed(), 0);
}

TEST_F(AlphaPictureTest, PropertyBagRoundTripShowsTheSamePixels) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixelColor(0, 0, Qt::white);
    image.setPixelColor(15, 3, QColor(250, 20, 20));
    AlphaPicture* p = picture(image);
    p->setMirror(1);
    p->setMaskUsed(2);
    p->setInversedImage(true);
    p->setGrayScale(0);
    p->setOpacity(70);
    p->setCaption("Logo");

    p->setCaption("");
    const QImage before = p->grabPicture();
    p->setCaption("Logo");
    PropertyBag bag;
    p->writeProperties(bag);
    p->setCaption("");
    EXPECT_EQ(p->grabPicture(), before); // writing leaves the display alone
    EXPECT_FALSE(bag.contains("Props") && bag.ReadProperty("Props").toInt() & 32);

    auto* copy = new AlphaPicture(&page);
    copy->Move(0, 0, 16 * 15, 16 * 15);
    copy->readProperties(bag);
    copy->show();
    EXPECT_EQ(copy->Caption(), "Logo");
    copy->setCaption("");
    const QImage after = copy->grabPicture();
    ASSERT_EQ(after.size(), before.size());
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            EXPECT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
}

TEST_F(AlphaPictureTest, HostilePicturesLeaveTheControlEmptyOrUnchanged) {
    AlphaPicture* p = picture(threeSquares());
    EXPECT_FALSE(p->LoadImage_FromFile(dir.filePath("missing.png")));
    EXPECT_NE(p->ImageType(), 0); // the previous picture stays
    EXPECT_FALSE(p->LoadImage_FromFile(file("short.png", QByteArray(40, 'x'))));
    EXPECT_NE(p->ImageType(), 0);
    QByteArray truncated = encode(threeSquares(), "PNG").left(70);
    EXPECT_FALSE(p->LoadImage_FromFile(file("truncated.png", truncated)));
    QByteArray crafted = encode(threeSquares(), "GIF");
    if (crafted.size() > 20) crafted[6] = char(0xFF), crafted[7] = char(0x7F);
    crafted.append(QByteArray(1000, '\xff'));
    p->LoadImage_FromFile(file("crafted.gif", crafted));
    EXPECT_FALSE(p->LoadImage_FromFile(file("garbage.png", QByteArray(1000, '\x5a'))));
    EXPECT_EQ(p->ImageType(), 0);
    QByteArray bytes;
    int32_t scan = 0;
    EXPECT_FALSE(p->GetImageBytes(bytes, scan, false));
    page.grab(); // paints without a picture

    PropertyBag bag;
    bag.WriteProperty("Image", QByteArray(500, '\x01'));
    bag.WriteProperty("Scaler", 4);
    bag.WriteProperty("Angle", 90);
    bag.WriteProperty("Props", 256 | 128 | 4);
    AlphaPicture stored(&page);
    stored.readProperties(bag);
    EXPECT_EQ(stored.ScaleMethod(), 0);
    EXPECT_EQ(stored.Rotation(), 0);
    EXPECT_FALSE(stored.RotateEnabled());
    EXPECT_FALSE(stored.ShadowEnabled());
}

TEST_F(AlphaPictureTest, PictureObjectsAndRawPixels) {
    AlphaPicture* p = picture(threeSquares());
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    p->setKeepOriginalFormat(true);
    ASSERT_TRUE(p->LoadImage_FromStdPicture(Picture::fromBitmap(blue)));
    QByteArray bytes;
    int32_t scan = 0;
    ASSERT_TRUE(p->GetImageBytes(bytes, scan, true));
    EXPECT_TRUE(bytes.startsWith("BM")); // the kept bytes are a BMP file image
    EXPECT_FALSE(p->LoadImage_FromStdPicture(Picture()));
    EXPECT_EQ(p->ImageType(), 0);
    EXPECT_FALSE(p->SetImageBytes(QByteArray(64, '\xff'), true, false));

    AlphaPicture* q = picture(threeSquares(), {60, 0});
    ASSERT_TRUE(q->GetImageBytes(bytes, scan, false));
    EXPECT_EQ(scan, 160);
    q->setHitTest(3);
    EXPECT_TRUE(q->hitContains({30, 30}));
    bytes.replace((30 * 40 + 30) * 4, 4, QByteArray(4, '\0'));
    ASSERT_TRUE(q->SetImageBytes(bytes, true, false));
    EXPECT_FALSE(q->hitContains({30, 30})); // the new pixel is transparent, and so is the hit
    EXPECT_TRUE(q->hitContains({31, 30}));
}

TEST_F(AlphaPictureTest, AutoSizeWithRotationMakesASquareOfTheDiagonal) {
    QImage image(30, 40, QImage::Format_ARGB32);
    image.fill(Qt::red);
    auto* p = new AlphaPicture(&page);
    p->setRotateEnabled(true);
    p->setScaleMethod(PictureGeometry::ActualSize);
    p->Move(0, 0, 100 * 15, 100 * 15);
    ASSERT_TRUE(p->LoadImage_FromArray(encode(image, "PNG")));
    EXPECT_EQ(p->size(), QSize(50, 50));
    p->setRotateEnabled(false);
    EXPECT_EQ(p->size(), QSize(30, 40));
}

struct FadeCase {
    const char* name;
    int32_t from, final, step, delay;
    std::vector<int32_t> opacities;
    int interval;
};

class AlphaPictureFadeTest : public AlphaPictureTest,
                             public ::testing::WithParamInterface<FadeCase> {};

TEST_P(AlphaPictureFadeTest, StepsToTheTarget) {
    const FadeCase& c = GetParam();
    AlphaPicture* p = picture(threeSquares());
    p->setOpacity(c.from);
    std::vector<int32_t> seen;
    int terminated = -1;
    p->pictureEvents().FadeTerminated = [&](int32_t opacity) { terminated = opacity; };
    p->FadeInOut(c.final, c.step, c.delay);
    seen.push_back(p->Opacity());
    for (int guard = 0; guard < 50 && terminated < 0; ++guard) {
        p->onFadeTimer();
        seen.push_back(p->Opacity());
    }
    EXPECT_EQ(seen, c.opacities);
    EXPECT_EQ(terminated, c.opacities.back());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlphaPictureFadeTest,
    ::testing::Values(FadeCase{"Down7", 100, 50, 7, 0, {93, 86, 79, 72, 65, 58, 51, 50}, 10},
                      FadeCase{"NegativeStep", 100, 0, -30, 20, {70, 40, 10, 0}, 20},
                      FadeCase{"ClampedUp", 50, 150, 10, 50, {60, 70, 80, 90, 100}, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlphaPictureTest, FadeStopsWithoutEventAndTimersDieWithTheControl) {
    AlphaPicture* p = picture(threeSquares());
    int terminated = 0;
    p->pictureEvents().FadeTerminated = [&](int32_t) { ++terminated; };
    p->FadeInOut(0, 10, 10);
    p->FadeInOut(0, 0, 10); // a step of 0 stops the fade
    p->onFadeTimer();
    EXPECT_EQ(p->Opacity(), 90);
    EXPECT_EQ(terminated, 0);

    // Unloaded inside its own event: it stays for the rest of that event, silent, and is gone
    // once the event loop has run.
    QPointer<AlphaPicture> guard(p);
    p->pictureEvents().FadeTerminated = [&](int32_t) {
        ++terminated;
        p->unloadControl();
    };
    p->FadeInOut(100, 50, 10);
    EXPECT_EQ(terminated, 1);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(guard->isUnloading());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());

    // A control destroyed while its fade and hover poll are armed never ticks again; the pointer
    // has left it, so its poll would end the hover.
    page.show();
    AlphaPicture* q = picture(threeSquares());
    q->setHitTest(3);
    q->pictureEvents().MouseExit = [&] { ++terminated; };
    QMouseEvent e(QEvent::MouseMove, QPointF(10, 10), q->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(q, &e);
    QCursor::setPos(q->mapToGlobal(QPoint(20, 30))); // transparent
    q->FadeInOut(0, 1, 10);
    delete q;
    // A witness armed the same way after it: once the witness's fade has ticked and its hover
    // poll has given its exit, the destroyed control's timers would have fired too.
    AlphaPicture* witness = picture(threeSquares());
    witness->setHitTest(3);
    int witnessExits = 0;
    witness->pictureEvents().MouseExit = [&] { ++witnessExits; };
    QCoreApplication::sendEvent(witness, &e);
    witness->FadeInOut(0, 1, 10);
    EXPECT_TRUE(test::waitUntil([&] { return witnessExits == 1 && witness->Opacity() <= 90; }))
        << witnessExits << " exits, opacity " << witness->Opacity();
    EXPECT_EQ(terminated, 1);
}

void move(QWidget* w, QPoint local) {
    QMouseEvent e(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST_F(AlphaPictureTest, MovingOntoAnOverlappingPictureGivesOneExitThenOneEnter) {
    AlphaPicture* a = picture(threeSquares(), {0, 0});
    AlphaPicture* b = picture(threeSquares(), {20, 0});
    a->setHitTest(3);
    b->setHitTest(3);
    QStringList log;
    a->pictureEvents().MouseEnter = [&] { log << "enter a"; };
    a->pictureEvents().MouseExit = [&] { log << "exit a"; };
    b->pictureEvents().MouseEnter = [&] { log << "enter b"; };
    b->pictureEvents().MouseExit = [&] { log << "exit b"; };
    move(a, {10, 10});
    move(a, {11, 10});
    EXPECT_TRUE(a->isMouseOver());
    move(b, {10, 10}); // over b's square A, which lies over a's square B
    move(b, {11, 11});
    EXPECT_EQ(log, QStringList({"enter a", "exit a", "enter b"}));
    EXPECT_TRUE(b->isMouseOver());
    b->setEnabled(false);
    EXPECT_FALSE(b->isMouseOver());

    // Hiding the holder ends its hover without MouseExit; the hub goes with the last picture.
    b->setEnabled(true);
    move(b, {30, 30});
    log.clear();
    b->hide();
    EXPECT_TRUE(log.isEmpty());
    delete a;
    delete b;
    EXPECT_EQ(AlphaPictureHub::liveHubCount(), 0);
}

TEST_F(AlphaPictureTest, ExitPollEndsTheHoverWhenThePointerLeaves) {
    AlphaPicture* a = picture(threeSquares(), {0, 0});
    a->setHitTest(3);
    int exits = 0;
    a->pictureEvents().MouseExit = [&] { ++exits; };
    page.show();
    move(a, {10, 10});
    QCursor::setPos(a->mapToGlobal(QPoint(10, 10)));
    a->onExitPollTimer();
    EXPECT_EQ(exits, 0);
    QCursor::setPos(a->mapToGlobal(QPoint(20, 30))); // transparent
    a->onExitPollTimer();
    EXPECT_EQ(exits, 1);
    a->onExitPollTimer();
    EXPECT_EQ(exits, 1);
}

TEST_F(AlphaPictureTest, APointerThatLandsOnTheCaptionStartsTheHover) {
    // The caption lies over the transparent middle of the picture, outside its hit area.
    AlphaPicture* a = picture(threeSquares(), {0, 0});
    a->setHitTest(3);
    a->setCaption("Go");
    auto* caption = a->findChild<Label*>();
    ASSERT_NE(caption, nullptr);
    ASSERT_FALSE(a->hitContains(caption->geometry().center()));
    int enters = 0, exits = 0;
    a->pictureEvents().MouseEnter = [&] { ++enters; };
    a->pictureEvents().MouseExit = [&] { ++exits; };
    page.show();
    move(caption, {1, 1});
    move(caption, {2, 1});
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(a->isMouseOver());
    // The exit poll keeps the hover while the pointer rests on the caption.
    QCursor::setPos(caption->mapToGlobal(QPoint(1, 1)));
    a->onExitPollTimer();
    EXPECT_EQ(exits, 0);
    QCursor::setPos(a->mapToGlobal(QPoint(2, 38))); // transparent, away from the caption
    a->onExitPollTimer();
    EXPECT_EQ(exits, 1);
}

struct ShadowCase {
    const char* name;
    int32_t method;
    QSize image;
    QPoint offset;
    QRect picture; // where the picture is drawn in the 100 x 100 control
};

class AlphaPictureShadowTest : public AlphaPictureTest,
                               public ::testing::WithParamInterface<ShadowCase> {};

// An opaque blue picture in a 100 x 100 control with a black, unblurred shadow: the picture is
// placed as it would be without a shadow, the shadow falls at its offset from the picture, and
// the control's edges cut what of it reaches past them.
TEST_P(AlphaPictureShadowTest, ThePictureIsPlacedAsWithoutShadowAndTheShadowFallsAtItsOffset) {
    const ShadowCase& c = GetParam();
    QImage image(c.image, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    AlphaPicture* p = picture(image, {50, 50});
    p->Move(50 * 15, 50 * 15, 100 * 15, 100 * 15);
    p->setShadowColor(0);
    p->setShadowOpacity(100);
    p->setShadowDepth(0);
    p->OffsetShadow(c.offset.x(), c.offset.y());
    p->setShadowEnabled(true);
    // A custom size is the size the picture had under the method before.
    if (c.method == PictureGeometry::Custom) p->setScaleMethod(PictureGeometry::ActualSize);
    p->setScaleMethod(c.method);
    // A picture lays itself out for a size it took while hidden when it is shown.
    page.show();
    EXPECT_EQ(QRect(p->layoutState().origin, p->layoutState().drawn), c.picture);
    const QImage shot = page.grab().toImage();
    const QRect shadow = c.picture.translated(c.offset);
    for (int y = -2; y < 102; ++y) {
        for (int x = -2; x < 102; ++x) {
            const QPoint at(x, y);
            const bool inControl = QRect(0, 0, 100, 100).contains(at);
            QColor expected(200, 200, 200); // the page
            if (inControl && c.picture.contains(at))
                expected = QColor(0, 0, 255);
            else if (inControl && shadow.contains(at))
                expected = QColor(0, 0, 0);
            ASSERT_EQ(pixel(shot, 50 + x, 50 + y), expected) << "at " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScaleMethods, AlphaPictureShadowTest,
    ::testing::Values(
        ShadowCase{"ActualSize", PictureGeometry::ActualSize, {60, 60}, {10, 10}, {20, 20, 60, 60}},
        ShadowCase{"ActualSizeShadowUpLeft",
                   PictureGeometry::ActualSize,
                   {60, 60},
                   {-10, -5},
                   {20, 20, 60, 60}},
        ShadowCase{"ActualSizeShadowCut",
                   PictureGeometry::ActualSize,
                   {60, 60},
                   {30, 30},
                   {20, 20, 60, 60}},
        ShadowCase{"Fit", PictureGeometry::Fit, {30, 15}, {10, 10}, {0, 25, 100, 50}},
        ShadowCase{"Stretch", PictureGeometry::Stretch, {30, 30}, {10, 10}, {0, 0, 100, 100}},
        ShadowCase{"FitNoEnlarge", PictureGeometry::FitNoEnlarge, {90, 90}, {6, 6}, {5, 5, 90, 90}},
        ShadowCase{"Custom", PictureGeometry::Custom, {40, 40}, {10, 10}, {30, 30, 40, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

class PressRecorder : public QWidget {
  public:
    using QWidget::QWidget;
    int presses = 0;
    QPoint last;

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        last = e->position().toPoint();
    }
};

TEST_F(AlphaPictureTest, ClickOnATransparentCornerReachesTheObjectBelow) {
    auto* below = new PressRecorder(&page);
    below->setGeometry(0, 0, 100, 100);
    below->show();
    AlphaPicture* top = picture(threeSquares(), {10, 10});
    top->setHitTest(3);
    int clicks = 0;
    top->events().Click = [&] { ++clicks; };
    auto press = [](QWidget* w, QPoint local, Qt::MouseButton button) {
        QMouseEvent down(QEvent::MouseButtonPress, local, w->mapToGlobal(local), button, button,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), button,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &up);
    };
    press(top, {1, 1}, Qt::LeftButton);
    EXPECT_EQ(below->presses, 1);
    EXPECT_EQ(below->last, QPoint(11, 11));
    EXPECT_EQ(clicks, 0);
    press(top, {10, 10}, Qt::RightButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(top->clickButton(), 2);
    press(top, {10, 10}, Qt::LeftButton);
    EXPECT_EQ(top->clickButton(), 1);
    EXPECT_EQ(below->presses, 1);
}

TEST_F(AlphaPictureTest, LateBoundMembers) {
    AlphaPicture* p = picture(threeSquares());
    EXPECT_TRUE(p->letProperty("Opacity", 150));
    EXPECT_EQ(p->getProperty("Opacity")->toInt(), 50);
    EXPECT_TRUE(p->letProperty("grayScale", 3));
    EXPECT_FALSE(p->letProperty("grayScale", 9));
    EXPECT_EQ(p->getProperty("grayScale")->toInt(), 3);
    EXPECT_FALSE(p->letProperty("HitTest", 4));
    EXPECT_TRUE(p->letProperty("ImageMode", 5));
    EXPECT_EQ(p->ImageMode(), 5);
    const QString path = file("pic.png", encode(threeSquares(), "PNG"));
    EXPECT_TRUE(p->callMethod("LoadImage_FromFile", {path})->toBool());
    EXPECT_FALSE(p->callMethod("isMouseOver")->toBool());
}

} // namespace
} // namespace korvane
