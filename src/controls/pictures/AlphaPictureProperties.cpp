/*
 * Saves a picture's settings to a property bag, restores them, and publishes its properties and
 * methods by name. Writer and reader use the same keys and fallbacks, and the pixels are stored
 * plain so that the reader can put the effects back on. Reading fills most fields directly, loads
 * the picture, applies the effects and lays out once; caption, text colour and font follow through
 * their setters. The name table is built once and shared by all pictures.
 */
#include "controls/pictures/AlphaPicture.h"

#include "graphics/RasterImage.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/VariantConversion.h"

namespace korvane {

namespace {

// Writer and reader both use these constants; changing one also changes what a bag without that
// key reads back as.
constexpr int32_t kDefaultMaskColor = int32_t(0x8000000F);
constexpr int32_t kDefaultForeColor = int32_t(0x80000012);

// Gives the fallback both for an argument that was left out and for one that does not convert to a
// long, so callers need no checks of their own.
int32_t longArg(const QVariantList& args, int i, int32_t fallback = 0) {
    if (i >= args.size()) return fallback;
    return vconv::toLong(args[i]).value_or(fallback);
}

} // namespace

void AlphaPicture::writeProperties(PropertyBag& bag) const {
    // The stored picture is the plain one: mirror, colour key and inversion are settings that
    // the reader applies again. Bytes kept from the file are the plain picture already; without
    // them the pixels are written as PNG with the effects taken off a copy, so no picture is
    // ever lost from the bag.
    QByteArray bytes;
    // The kept bytes are tried as part of the condition: when copyOriginalBytes delivers some,
    // bytes is already filled and the PNG branch is skipped.
    if (m_image->hasImage() && m_image->imageType() != 64 &&
        !(m_image->copyOriginalBytes(bytes) && !bytes.isEmpty())) {
        std::unique_ptr<RasterImage> plain;
        // The effects come off a copy because m_image is the picture on show and must keep them.
        m_image->copyTo(plain);
        if (plain) {
            // Taken off in the reverse of the order in which readProperties applies them.
            // Inversion goes first, because the key colour was matched against pixels that were
            // not yet inverted.
            if (m_inversed) plain->invertColours();
            if (m_maskApplied) plain->makeColourTransparent(OleColor::translate(m_maskKey), true);
            // Mirroring is its own inverse, so the same flags undo it: a value of 3 flips both
            // ways again.
            if (m_mirror & 3) plain->mirror((m_mirror & 1) != 0, (m_mirror & 2) != 0);
            plain->savePng(bytes);
        }
    }
    bag.WriteProperty("Image", bytes, QVariant());
    // The last argument must equal the reader's fallback for the same key, otherwise a bag without
    // that key would read back as a different setting.
    bag.WriteProperty("Scaler", m_scaleMethod, 0);
    bag.WriteProperty("Opacity", m_opacity, 100);
    bag.WriteProperty("Mirror", m_mirror, 0);
    bag.WriteProperty("Angle", m_rotation, 0);
    bag.WriteProperty("Enabled", isEnabled(), true);
    bag.WriteProperty("MPointer", int(MousePointer()), 0);
    // The internal code is stored, which is one less than the grayScale property: property 0 is
    // stored as -1.
    bag.WriteProperty("GrayScale", m_grayCode, -1);
    bag.WriteProperty("HitTest", m_hitTest, 0);
    // Each switch has its own bit, and the reader tests the same values. A new picture has stretch
    // quality and auto size on, so it gives 1 + 4 = 5, while the fallback of 1 means stretch
    // quality alone.
    const int32_t props = (m_stretchQuality ? 1 : 0) | (m_autoSize ? 4 : 0) |
                          (m_autoRedraw ? 8 : 0) | (m_keepOriginal ? 16 : 0) |
                          (m_inversed ? 64 : 0) | (m_shadowEnabled ? 128 : 0) |
                          (m_rotateEnabled ? 256 : 0);
    bag.WriteProperty("Props", props, 1);
    // This key holds only whether a colour key is applied. The property of the same name returns
    // the source number, which is stored under MaskSource.
    bag.WriteProperty("MaskUsed", m_maskApplied, false);
    bag.WriteProperty("MaskColor", m_maskColor, kDefaultMaskColor);
    bag.WriteProperty("MaskSource", m_maskSource, 0);
    // Written only while a key is applied; the reader looks for it under the same condition.
    if (m_maskApplied) bag.WriteProperty("Mask", m_maskKey, kDefaultMaskColor);
    bag.WriteProperty("ShadowColor", m_shadowColor, 0x404040);
    bag.WriteProperty("ShadowDepth", m_shadowDepth, 2);
    bag.WriteProperty("ShadowX", m_shadowX, 2);
    bag.WriteProperty("ShadowY", m_shadowY, 2);
    bag.WriteProperty("ShadowOpacity", m_shadowOpacity, 50);
    bag.WriteProperty("Intensity", m_intensity, 0.0f);
    // The custom size has a meaning only for this scale method, so other methods leave both keys
    // out.
    if (m_scaleMethod == PictureGeometry::Custom) {
        bag.WriteProperty("ScaleCx", m_customSize.width(), 0);
        bag.WriteProperty("ScaleCy", m_customSize.height(), 0);
    }
    bag.WriteProperty("Caption", Caption(), QStringLiteral("Text"));
    bag.WriteProperty("ForeColor", ForeColor(), kDefaultForeColor);
    bag.WriteProperty("FontName", FontName(), QString());
    bag.WriteProperty("FontSize", FontSize(), 0.0f);
    bag.WriteProperty("FontBold", FontBold(), false);
    bag.WriteProperty("FontItalic", FontItalic(), false);
    bag.WriteProperty("FontStrikethru", FontStrikethru(), false);
}

void AlphaPicture::readProperties(const PropertyBag& bag) {
    // Both helpers fall back twice: ReadProperty gets the fallback for a missing key, and value_or
    // covers a stored value that does not convert.
    auto readLong = [&bag](const char* key, int32_t fallback) {
        return vconv::toLong(bag.ReadProperty(key, fallback)).value_or(fallback);
    };
    auto readBool = [&bag](const char* key, bool fallback) {
        return vconv::toBoolean(bag.ReadProperty(key, fallback)).value_or(fallback);
    };
    QByteArray bytes = bag.ReadProperty("Image").toByteArray();
    m_scaleMethod = readLong("Scaler", 0);
    // A stored opacity is outside input: it is brought into 0..100 as the property does.
    m_opacity = PictureGeometry::normaliseOpacity(readLong("Opacity", 100));
    // Keeps the two mirror bits and drops the rest, so a stored 5 becomes 1.
    m_mirror = readLong("Mirror", 0) & 3;
    m_rotation = PictureGeometry::normaliseRotation(readLong("Angle", 0));
    setEnabled(readBool("Enabled", true));
    setMousePointer(int16_t(readLong("MPointer", 0)));
    // Out-of-range numbers are pulled to the nearest end: a stored 12 becomes 7 and -4 becomes -1,
    // which is no grey scale.
    m_grayCode = std::clamp(readLong("GrayScale", -1), -1, 7);
    m_hitTest = std::clamp(readLong("HitTest", 0), 0, 3);
    const int32_t props = readLong("Props", 1);
    m_stretchQuality = props & 1;
    m_autoSize = props & 4;
    m_autoRedraw = props & 8;
    m_keepOriginal = props & 16;
    m_inversed = props & 64;
    m_shadowEnabled = props & 128;
    m_rotateEnabled = props & 256;
    m_maskApplied = readBool("MaskUsed", false);
    m_maskColor = readLong("MaskColor", kDefaultMaskColor);
    m_maskSource = std::clamp(readLong("MaskSource", 0), 0, 5);
    if (m_maskApplied) m_maskKey = readLong("Mask", kDefaultMaskColor);
    m_shadowColor = readLong("ShadowColor", 0x404040);
    m_shadowDepth = std::clamp(readLong("ShadowDepth", 2), 0, 10);
    m_shadowX = readLong("ShadowX", 2);
    m_shadowY = readLong("ShadowY", 2);
    m_shadowOpacity = std::clamp(readLong("ShadowOpacity", 50), 0, 100);
    const float intensity = vconv::toSingle(bag.ReadProperty("Intensity", 0.0f)).value_or(0);
    // Unlike the clamped settings, a value outside the range is dropped: 150 becomes 0, not 100.
    // NaN fails both comparisons and also becomes 0.
    m_intensity = intensity >= -100 && intensity <= 100 ? intensity : 0;
    if (m_scaleMethod == PictureGeometry::Custom)
        m_customSize = {readLong("ScaleCx", 0), readLong("ScaleCy", 0)};
    m_image->setHighQualityInterpolation(m_stretchQuality);

    // A stored picture is outside input: one that does not decode leaves the control empty.
    const bool loaded =
        m_image->loadStream(bytes, width(), height(), 0, 0, m_designMode || m_keepOriginal, 32) &&
        m_image->hasImage();
    // Without a picture, the settings that shape one return to neutral values. Custom scaling must
    // go together with its size, which is cleared below. Hit test, grey scale and the shadow's
    // colour and offsets keep what was read.
    if (!loaded) {
        m_image->clear();
        if (m_scaleMethod == PictureGeometry::Custom) m_scaleMethod = 0;
        m_autoSize = m_autoRedraw = m_inversed = m_shadowEnabled = m_rotateEnabled = false;
        m_rotation = 0;
        m_opacity = 100;
        m_mirror = 0;
        m_customSize = {};
        m_layout = {};
    } else {
        // The loaded pixels are plain, so the effects go on here in a fixed order: mirror, key,
        // inversion. The key must precede inversion, since a key of 0x0000FF would no longer match
        // pixels already turned into 0xFFFF00.
        applyMirror(0);
        if (m_maskApplied) m_image->makeColourTransparent(OleColor::translate(m_maskKey), false);
        if (m_inversed) m_image->invertColours();
    }
    // Runs for a loaded and an empty picture alike, once the fields it may depend on are final.
    relayout();
    setCaption(bag.ReadProperty("Caption", QStringLiteral("Text")).toString());
    setForeColor(readLong("ForeColor", kDefaultForeColor));
    const QString fontName = bag.ReadProperty("FontName", QString()).toString();
    // An empty name or a size of 0 is what the writer's defaults stand for; the setters are then
    // skipped and the control keeps its current font.
    if (!fontName.isEmpty()) setFontName(fontName);
    const float fontSize = vconv::toSingle(bag.ReadProperty("FontSize", 0.0f)).value_or(0);
    if (fontSize > 0) setFontSize(fontSize);
    setFontBold(readBool("FontBold", false));
    setFontItalic(readBool("FontItalic", false));
    setFontStrikethru(readBool("FontStrikethru", false));
}

const PropertyTable& AlphaPicture::propertyTable() const {
    // The lambda runs once, on the first call, and the finished table serves every later call and
    // every instance, so nothing in it may depend on one picture.
    static const PropertyTable table = [] {
        using P = AlphaPicture;
        // Starts from the table common to all controls; the entries below add to it.
        PropertyTable t(&Control::commonTable());
        t.add<P>("AutoSize", &P::AutoSize, &P::setAutoSize)
            .add<P>("AutoRedraw", &P::AutoRedraw, &P::setAutoRedraw)
            .add<P>("Caption", &P::Caption, &P::setCaption)
            .add<P>("ForeColor", &P::ForeColor, &P::setForeColor)
            .add<P>("MaskColor", &P::MaskColor, &P::setMaskColor)
            .add<P>("MaskUsed", &P::MaskUsed, &P::setMaskUsed)
            .add<P>("Mirror", &P::Mirror, &P::setMirror)
            .add<P>("Opacity", &P::Opacity, &P::setOpacity)
            .add<P>("ScaleMethod", &P::ScaleMethod, &P::setScaleMethod)
            .add<P>("ShadowColor", &P::ShadowColor, &P::setShadowColor)
            .add<P>("ShadowDepth", &P::ShadowDepth, &P::setShadowDepth)
            .add<P>("ShadowEnabled", &P::ShadowEnabled, &P::setShadowEnabled)
            .add<P>("ShadowOffsetX", &P::ShadowOffsetX, &P::setShadowOffsetX)
            .add<P>("ShadowOffsetY", &P::ShadowOffsetY, &P::setShadowOffsetY)
            .add<P>("ShadowOpacity", &P::ShadowOpacity, &P::setShadowOpacity)
            .add<P>("Rotation", &P::Rotation, &P::setRotation)
            .add<P>("RotateEnabled", &P::RotateEnabled, &P::setRotateEnabled)
            .add<P>("grayScale", &P::grayScale, &P::setGrayScale)
            .add<P>("HitTest", &P::HitTest, &P::setHitTest)
            .add<P>("InversedImage", &P::InversedImage, &P::setInversedImage)
            .add<P>("IntensityOffset", &P::IntensityOffset, &P::setIntensityOffset)
            .add<P>("StretchQuality", &P::StretchQuality, &P::setStretchQuality)
            .add<P>("KeepOriginalFormat", &P::KeepOriginalFormat, &P::setKeepOriginalFormat)
            .add<P>("ImageMode", &P::ImageMode, &P::setImageMode);
        Control::addFontProperties(t);
        t.addMethod<P>("LoadImage_FromFile",
                       [](P& p, const QVariantList& a) -> std::optional<QVariant> {
                           // An empty optional reports that the call could not be made with these
                           // arguments, whereas an empty QVariant, as returned further down, means
                           // it ran and has no result.
                           if (a.isEmpty()) return std::nullopt;
                           return QVariant(p.LoadImage_FromFile(a[0].toString()));
                       })
            .addMethod<P>("Refresh",
                          [](P& p, const QVariantList&) -> std::optional<QVariant> {
                              p.Refresh();
                              return QVariant();
                          })
            .addMethod<P>("ClearImage",
                          [](P& p, const QVariantList&) -> std::optional<QVariant> {
                              p.ClearImage();
                              return QVariant();
                          })
            .addMethod<P>("FadeInOut",
                          [](P& p, const QVariantList& a) -> std::optional<QVariant> {
                              // Arguments left out count as 0, so a call with only the opacity
                              // passes a step and a delay of 0.
                              p.FadeInOut(longArg(a, 0), longArg(a, 1), longArg(a, 2));
                              return QVariant();
                          })
            .addMethod<P>("OffsetImage",
                          [](P& p, const QVariantList& a) -> std::optional<QVariant> {
                              // OffsetImage takes its offsets by reference and therefore needs
                              // named variables. The flag is argument 0, so the offsets start at
                              // 1.
                              int32_t x = longArg(a, 1), y = longArg(a, 2), sx = longArg(a, 3),
                                      sy = longArg(a, 4);
                              // value(0) gives an invalid QVariant for an empty list, where a[0]
                              // would be out of range; the flag then falls back to false.
                              p.OffsetImage(vconv::toBoolean(a.value(0)).value_or(false), x, y, sx,
                                            sy);
                              return QVariant();
                          })
            .addMethod<P>("OffsetShadow",
                          [](P& p, const QVariantList& a) -> std::optional<QVariant> {
                              p.OffsetShadow(longArg(a, 0), longArg(a, 1));
                              return QVariant();
                          })
            .addMethod<P>("isMouseOver", [](P& p, const QVariantList&) -> std::optional<QVariant> {
                return QVariant(p.isMouseOver());
            });
        return t;
    }();
    return table;
}

} // namespace korvane
