#include "controls/buttons/ThreePictureButton.h"

#include "toolkit/Label.h"
#include "toolkit/PropertyBag.h"

namespace korvane {

namespace {

const QString kDefaultFontName = QStringLiteral("MS Sans Serif");

Picture pictureOf(const QVariant& value) {
    return value.canConvert<Picture>() ? value.value<Picture>() : Picture();
}

} // namespace

void ThreePictureButton::setPictureOnMouseMove(const Picture& picture) {
    // Shown from the next tick of the poll over the button, not now.
    m_movePicture = picture;
    m_polledShown = nullptr;
}

void ThreePictureButton::setPictureOnMouseDown(const Picture& picture) {
    m_downPicture = picture;
    m_polledShown = nullptr;
}

void ThreePictureButton::initProperties() {
    setShowPicture(true);
    setMaskColor(0);
    setBackColor(0xFFFFFF);
    setForeColor(0);
}

void ThreePictureButton::readProperties(const PropertyBag& bag) {
    m_leavePicture = pictureOf(bag.ReadProperty(QStringLiteral("PictureOnMouseLeave")));
    m_movePicture = pictureOf(bag.ReadProperty(QStringLiteral("PictureOnMouseMove")));
    m_downPicture = pictureOf(bag.ReadProperty(QStringLiteral("PictureOnMouseDown")));
    m_polledShown = nullptr;
    m_showPicture = bag.ReadProperty(QStringLiteral("ShowPicture"), true).toBool();
    m_maskColor = bag.ReadProperty(QStringLiteral("MaskColor"), 0).toInt();
    m_backColor = bag.ReadProperty(QStringLiteral("BackColor"), 0xFFFFFF).toInt();
    m_caption->setCaption(bag.ReadProperty(QStringLiteral("Caption"), QString()).toString());
    // The whole font comes back as it was written, size and style included; a bag that holds
    // only a face name gives that name.
    const QVariant font = bag.ReadProperty(QStringLiteral("Font"), kDefaultFontName);
    if (font.canConvert<StdFont>()) {
        setFont(font.value<StdFont>());
    } else {
        setFontName(font.toString());
    }
    setForeColor(bag.ReadProperty(QStringLiteral("ForeColor"), 0).toInt());
    setEnabled(bag.ReadProperty(QStringLiteral("Enable"), true).toBool());
    if (hasImage(m_leavePicture)) showPictureNow(m_leavePicture);
    centreCaption();
    const QVariant icon = bag.ReadProperty(QStringLiteral("MouseIcon"));
    if (icon.canConvert<Picture>()) setMouseIcon(icon.value<Picture>());
}

void ThreePictureButton::writeProperties(PropertyBag& bag) const {
    // An empty picture is the default of the three pictures and is not stored.
    const auto writePicture = [&bag](const char* key, const Picture& picture) {
        if (picture.Type() != Picture::None)
            bag.WriteProperty(QString::fromLatin1(key), QVariant::fromValue(picture));
    };
    writePicture("PictureOnMouseLeave", m_leavePicture);
    bag.WriteProperty(QStringLiteral("ShowPicture"), m_showPicture, true);
    bag.WriteProperty(QStringLiteral("MaskColor"), m_maskColor, 0);
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor, 0xFFFFFF);
    writePicture("PictureOnMouseMove", m_movePicture);
    writePicture("PictureOnMouseDown", m_downPicture);
    bag.WriteProperty(QStringLiteral("Caption"), Caption(), QString());
    // The font object never equals its default, a face name: it is always written, whole.
    bag.WriteProperty(QStringLiteral("Font"), QVariant::fromValue(Font()), kDefaultFontName);
    bag.WriteProperty(QStringLiteral("ForeColor"), ForeColor(), 0);
    bag.WriteProperty(QStringLiteral("Enable"), Enable(), true);
    writePicture("MouseIcon", MouseIcon());
}

const PropertyTable& ThreePictureButton::propertyTable() const {
    static const PropertyTable table = [] {
        using B = ThreePictureButton;
        PropertyTable t(&Control::commonTable());
        // The mask colour and the font come before the pictures and the caption: the away
        // picture is cut by the mask colour it finds, and the caption is centred at its size.
        t.add<B>("ShowPicture", &B::ShowPicture, &B::setShowPicture)
            .add<B>("MaskColor", &B::MaskColor, &B::setMaskColor)
            .add<B>("BackColor", &B::BackColor, &B::setBackColor)
            .add<B>("ForeColor", &B::ForeColor, &B::setForeColor);
        Control::addFontProperties(t);
        t.add<B>("Caption", &B::Caption, &B::setCaption)
            .add<B>("PictureOnMouseLeave", &B::PictureOnMouseLeave, &B::setPictureOnMouseLeave)
            .add<B>("PictureOnMouseMove", &B::PictureOnMouseMove, &B::setPictureOnMouseMove)
            .add<B>("PictureOnMouseDown", &B::PictureOnMouseDown, &B::setPictureOnMouseDown)
            .add<B>("Enable", &B::Enable, &B::setEnable);
        return t;
    }();
    return table;
}

} // namespace korvane
