// What an alpha picture shows, pixel for pixel: its pixels rendered by the engine into an image of
// the control's size at the picture's place, that image's drop shadow under it, both at their
// opacities, and the caption over them. However the picture composes its look, the page shows
// exactly this.

#include "controls/pictures/AlphaPicture.h"
#include "graphics/RasterImage.h"
#include "graphics/RenderRequest.h"
#include "toolkit/ImageFromRaster.h"
#include "toolkit/Label.h"
#include "toolkit/OleColor.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace korvane {
namespace {

// Shared by the page palette, the background of plainLook and the count of drawn pixels. All three
// need the same colour, because faded edges blend with what lies under them.
const QColor kPage(200, 200, 200);

// PNG is lossless, so the control loads exactly the pixels that were painted, alpha included. A
// lossy format would blur the bars and spoil the match with the white key.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A round glow whose edge fades out over a transparent field, larger than it is shown.
QByteArray glow() {
    // The circle of radius 120 is centred at (120, 150), which leaves 30 transparent rows above
    // and below it. The gradient reaches alpha 0 at the same radius, so the rim has many partly
    // transparent pixels, where errors in blending show first.
    QImage image(240, 300, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient gradient(QPointF(120, 150), 120);
    gradient.setColorAt(0, QColor(250, 180, 40, 255));
    gradient.setColorAt(0.7, QColor(200, 60, 30, 230));
    gradient.setColorAt(1, QColor(120, 20, 90, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(0, 30, 240, 240));
    return pngOf(image);
}

// An opaque bitmap smaller than it is shown: white around coloured bars, white the key colour.
QByteArray bars() {
    // RGB32 has no alpha channel, and that matters for the keyed case: setMaskUsed refuses a
    // picture that has its own transparency. The bars differ in width, height and top edge, so a
    // flip in either direction changes the image.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(2, 2, 6, 12, QColor(220, 30, 30));
    painter.fillRect(10, 4, 5, 10, QColor(30, 160, 60));
    painter.fillRect(17, 1, 5, 8, QColor(20, 40, 230));
    return pngOf(image);
}

// The cases fill this by position, so the order of the fields is part of their meaning: several
// neighbours are plain integers, and a swapped pair would still compile. Opacities are
// percentages. For mirror, 1 flips left to right, 2 top to bottom and 3 both ways.
struct LookCase {
    const char* name;
    QByteArray (*source)();
    int32_t method;
    QSize control;
    bool shadow;
    int32_t shadowDepth;
    QPoint shadowOffset;
    int32_t shadowColour;
    int32_t shadowOpacity;
    int32_t opacity;
    int32_t mirror;
    bool keyWhite;
    int32_t grayScale; // the property: the grey formula + 1, 0 for colour
    float intensity;
    int32_t rotation; // 0: not turned
    const char* caption;
};

// GoogleTest finds this through the namespace of LookCase, so it has to stay beside the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const LookCase& c, std::ostream* out) {
    *out << c.name;
}

// Each test builds a picture on a page, shows it, and compares a grab of that page with plainLook,
// which works the same look out separately from the picture's pixels, layout and settings.
class AlphaPictureLookTest : public ::testing::TestWithParam<LookCase> {
  protected:
    void SetUp() override { paint(page); }

    // Static and given its page, so that the test with many pages can prepare each of them just as
    // SetUp prepares the fixture's own.
    static void paint(QWidget& page) {
        page.resize(300, 300);
        page.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, kPage);
        page.setPalette(palette);
    }

    // The picture of the case, set up hidden as a page record sets one up.
    static AlphaPicture* build(const LookCase& c, QWidget& page) {
        // The page owns the picture through Qt's parent link, so the callers never delete it. The
        // checks in this method are EXPECT, since ASSERT cannot be used in a function that returns
        // a value.
        auto* p = new AlphaPicture(&page);
        // Has to come before the load: a picture that sizes itself takes its size from the image
        // when it loads, and the case's control size would be lost.
        p->setAutoSize(false);
        // Move takes 15 units to the pixel, so a control 120 pixels wide is passed as 1800 and the
        // place (150, 150) is pixel (10, 10).
        p->Move(10 * 15, 10 * 15, float(c.control.width() * 15), float(c.control.height() * 15));
        EXPECT_TRUE(p->LoadImage_FromArray(c.source()));
        p->setScaleMethod(c.method);
        p->setOpacity(c.opacity);
        // The key is set after the load because whether it is accepted depends on the loaded
        // picture being opaque.
        if (c.keyWhite) {
            EXPECT_TRUE(p->setMaskUsed(1));
            p->setMaskColor(0xFFFFFF);
        }
        p->setCaption(QString::fromUtf8(c.caption));
        p->setFontName("DejaVu Sans");
        p->setFontSize(9);
        p->setShadowEnabled(c.shadow);
        p->setShadowColor(c.shadowColour);
        p->setShadowDepth(c.shadowDepth);
        p->OffsetShadow(c.shadowOffset.x(), c.shadowOffset.y());
        p->setShadowOpacity(c.shadowOpacity);
        p->setMirror(c.mirror);
        p->setGrayScale(c.grayScale);
        p->setIntensityOffset(c.intensity);
        p->setRotateEnabled(c.rotation != 0);
        p->setRotation(c.rotation);
        p->Refresh();
        return p;
    }

    // The look drawn the plain way from the picture's own pixels and layout.
    static QImage plainLook(AlphaPicture& p) {
        // The render request below has no field set for mirror or key colour, so the comparison
        // relies on these bytes having both applied already.
        QByteArray bytes;
        int32_t scan = 0;
        EXPECT_TRUE(p.GetImageBytes(bytes, scan, false));
        // Four bytes to a pixel and no padding: a picture 40 pixels wide has a scan of 160.
        const int32_t width = scan / 4;
        const int32_t height = int32_t(bytes.size() / scan);
        RasterImage source;
        source.create(width, height);
        // The bytes run from the top row down, while the raster keeps its bottom row first. With
        // 16 rows, row 0 is copied to row 15. A straight copy would compare against an upside-down
        // picture.
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(source.bits() + size_t(height - 1 - y) * size_t(scan),
                        bytes.constData() + size_t(y) * size_t(scan), size_t(scan));
        source.setHasAlpha(true);
        // Taken from the picture, because another interpolation would give other pixels wherever
        // the image is scaled.
        source.setHighQualityInterpolation(p.StretchQuality());

        // The layout is the picture's own, so this helper checks how pixels are drawn at that
        // place, not whether the place is right. Call it only after the picture has been shown or
        // composed, as a hidden one may not be laid out for its size yet.
        const PictureGeometry::Layout& layout = p.layoutState();
        RasterImage buffer;
        // As large as the control, not the image, so whatever reaches past the control's edges is
        // cut before the shadow is made from it.
        buffer.create(p.width(), p.height());
        RenderRequest request;
        // The property is one higher than the engine's formula number: 3 asks for formula 2, and 0
        // gives -1, which means colour.
        request.greyScale = p.grayScale() - 1;
        request.lightness = p.IntensityOffset();
        if (p.RotateEnabled()) {
            // For a turned picture the target's position is its centre, so a control of 110 by 110
            // passes (55, 55). Otherwise it is the top left corner from the layout.
            request.target = {p.width() / 2, p.height() / 2, layout.drawn.width(),
                              layout.drawn.height()};
            request.angle = float(p.Rotation());
            request.centreOnTarget = true;
        } else {
            request.target = {layout.origin.x(), layout.origin.y(), layout.drawn.width(),
                              layout.drawn.height()};
        }
        source.renderInto(buffer, request);

        QImage look(p.size(), QImage::Format_ARGB32_Premultiplied);
        look.fill(kPage);
        QPainter painter(&look);
        // The picture's opacity fades its shadow too, in whole percents: 80 * 60 / 100 = 48. The
        // division drops fractions, so a very faint shadow can reach 0 and is then not drawn.
        const int32_t shadowOpacity = p.ShadowOpacity() * p.Opacity() / 100;
        if (p.ShadowEnabled() && shadowOpacity > 0) {
            const auto shadow =
                buffer.createDropShadow(p.ShadowDepth(), OleColor::translate(p.ShadowColor()));
            // Depth is taken off the offset because the shadow image has to start that much
            // further up and left to leave room for its blur. With depth 4 and offset (-3, 5) it
            // is drawn at (-7, 1).
            painter.setOpacity(shadowOpacity / 100.0);
            painter.drawImage(
                QPoint(p.ShadowOffsetX() - p.ShadowDepth(), p.ShadowOffsetY() - p.ShadowDepth()),
                imageFromRaster(*shadow));
        }
        painter.setOpacity(p.Opacity() / 100.0);
        painter.drawImage(0, 0, imageFromRaster(buffer));
        // The caption is not faded with the picture, so full opacity has to be back before it is
        // drawn.
        painter.setOpacity(1);
        if (auto* caption = p.findChild<Label*>(); caption && !caption->isHidden())
            caption->render(&painter, caption->pos(), QRegion(), QWidget::DrawChildren);
        // The painter must let go of the image before it is converted and returned.
        painter.end();
        return look.convertToFormat(QImage::Format_RGB32);
    }

    // The part of the picture's page under it, as the page shows it.
    static QImage shown(AlphaPicture& p) {
        // Grabbing the parent rather than the picture brings in the page colour behind it. RGB32
        // on both sides leaves no difference in alpha to upset the comparison.
        return p.parentWidget()->grab(p.geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    static void expectSamePixels(const QImage& got, const QImage& expected) {
        // Stops this helper when the sizes differ, since the loops would otherwise read outside
        // the smaller image.
        ASSERT_EQ(got.size(), expected.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                if (got.pixel(x, y) != expected.pixel(x, y) && differing++ == 0) first = {x, y};
        // The message is built only when the check fails, and by then first holds a real pixel and
        // not (-1, -1).
        EXPECT_EQ(differing, 0) << "first at " << first.x() << ", " << first.y() << ": " << std::hex
                                << got.pixel(first) << " instead of " << expected.pixel(first);
    }

    QWidget page;
};

TEST_P(AlphaPictureLookTest, ShowsItsPixelsAtItsPlaceOverItsShadow) {
    const LookCase& c = GetParam();
    AlphaPicture* p = build(c, page);
    // Everything was set while the picture was hidden, so this is the point where it must have its
    // look ready. The page itself stays unshown, as a grab paints it anyway.
    p->show();
    const QImage look = shown(*p);
    expectSamePixels(look, plainLook(*p));
    // Something of the picture shows: the case tests a look, not an empty control.
    int drawn = 0;
    for (int y = 0; y < look.height(); ++y)
        for (int x = 0; x < look.width(); ++x)
            drawn += look.pixel(x, y) != kPage.rgb() ? 1 : 0;
    // Shadow and caption pixels count as well. The keyed bars cover only 72 + 50 + 40 = 162 pixels
    // at their own size, so that case needs them to pass 200.
    EXPECT_GT(drawn, 200);
}

// A page's pictures are composed together, on several threads, before they show: they show
// exactly the same, and showing them composes nothing more.
TEST_P(AlphaPictureLookTest, ComposedTogetherBeforeShowingShowsTheSame) {
    const LookCase& c = GetParam();
    std::vector<std::unique_ptr<QWidget>> pages;
    std::vector<AlphaPicture*> pictures;
    for (int i = 0; i < 24; ++i) {
        // Each picture gets a page of its own, already visible while the picture is still hidden.
        // The vector owns the pages and they own the pictures, so the plain pointers stay valid to
        // the end of the test.
        pages.push_back(std::make_unique<QWidget>());
        paint(*pages.back());
        pages.back()->show();
        pictures.push_back(build(c, *pages.back()));
    }
    AlphaPicture::composeLooks(pictures);
    for (AlphaPicture* p : pictures) {
        // Read after composeLooks and compared after the grab. If composeLooks had left a picture
        // out, showing it would compose a frame and raise the count.
        const int composed = p->framesComposed();
        p->show();
        expectSamePixels(shown(*p), plainLook(*p));
        EXPECT_EQ(p->framesComposed(), composed);
    }
}

// Between them the cases use both sources, four scale methods, all mirror values, a key colour,
// grey with lightening, and a turn. Shadow colours are OLE colours with red in the lowest byte, so
// 0x0000FF is red. Names become part of the test names and must be unique, made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Looks, AlphaPictureLookTest,
                         ::testing::Values(LookCase{"HalfSizeWithCaptionAndShadow",
                                                    glow,
                                                    PictureGeometry::Fit,
                                                    {120, 150},
                                                    true,
                                                    2,
                                                    {2, 2},
                                                    0x404040,
                                                    50,
                                                    100,
                                                    0,
                                                    false,
                                                    0,
                                                    0,
                                                    0,
                                                    "Item 7"},
                                           LookCase{"StretchedUpAndMirrored",
                                                    bars,
                                                    PictureGeometry::Stretch,
                                                    {90, 70},
                                                    false,
                                                    2,
                                                    {2, 2},
                                                    0x404040,
                                                    50,
                                                    100,
                                                    1,
                                                    false,
                                                    0,
                                                    0,
                                                    0,
                                                    ""},
                                           LookCase{"KeyedMirroredFadedWithAColouredShadow",
                                                    bars,
                                                    PictureGeometry::FitNoEnlarge,
                                                    {60, 60},
                                                    true,
                                                    4,
                                                    {-3, 5},
                                                    0x0000FF,
                                                    80,
                                                    60,
                                                    3,
                                                    true,
                                                    0,
                                                    0,
                                                    0,
                                                    "Keyed"},
                                           LookCase{"ActualSizeCutByTheControl",
                                                    glow,
                                                    PictureGeometry::ActualSize,
                                                    {100, 100},
                                                    true,
                                                    0,
                                                    {4, 4},
                                                    0x000000,
                                                    100,
                                                    100,
                                                    2,
                                                    false,
                                                    0,
                                                    0,
                                                    0,
                                                    ""},
                                           LookCase{"GreyLightenedAndFaint",
                                                    glow,
                                                    PictureGeometry::Fit,
                                                    {70, 90},
                                                    true,
                                                    10,
                                                    {0, 0},
                                                    0x000000,
                                                    100,
                                                    35,
                                                    0,
                                                    false,
                                                    3,
                                                    25,
                                                    0,
                                                    ""},
                                           LookCase{"Turned",
                                                    glow,
                                                    PictureGeometry::Fit,
                                                    {110, 110},
                                                    true,
                                                    3,
                                                    {2, 2},
                                                    0x202020,
                                                    70,
                                                    100,
                                                    0,
                                                    false,
                                                    0,
                                                    0,
                                                    30,
                                                    "Turned"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvane
