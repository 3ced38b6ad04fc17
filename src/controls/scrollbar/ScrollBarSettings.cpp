/*
 * Holds the table of skin pictures and moves the bar's settings into and out of a property bag.
 * Reading goes through a small reader that converts each stored value, puts the default in place
 * of a bad one and remembers that something failed. Writing passes each value with its default, so
 * the bag keeps only what differs. Both directions take their defaults from a default-constructed
 * settings object and their picture keys from the same table, which is what makes a saved bar load
 * back unchanged. Keys are looked up by name, so the two need not run in the same order.
 */
#include "controls/scrollbar/ScrollBarSettings.h"

#include "toolkit/PropertyBag.h"
#include "toolkit/VariantConversion.h"

#include <QVariant>

namespace korvane {

namespace {

using AfterSet = ScrollBarSettings::AfterSet;

// In the order of SkinPicture. The stored key of the bottom button's disabled picture differs
// from its property name, and some names keep the spellings that stored bags use.
const std::array<ScrollBarSettings::PictureInfo, kSkinPictureCount> kPictures = {{
    {"PicBackVertical", "PicBackVertical", AfterSet::ButtonsAndLayout},
    {"PicBackHorizontal", "PicBackHorizontal", AfterSet::Layout},
    {"PicBackVerticalDiasabled", "PicBackVerticalDiasabled", AfterSet::Layout},
    {"PicBackHorizontalDisabled", "PicBackHorizontalDisabled", AfterSet::Layout},
    {"PicScrollerVertical_UP", "PicScrollerVertical_UP", AfterSet::Layout},
    {"PicScrollerVertical_DOWN", "PicScrollerVertical_DOWN", AfterSet::Nothing},
    {"PicScrollerVertical_DISABLED", "PicScrollerVertical_DISABLED", AfterSet::Layout},
    {"PicScrollerVertical_HOOVER", "PicScrollerVertical_HOOVER", AfterSet::Nothing},
    {"PicScrollerHorizontal_UP", "PicScrollerHorizontal_UP", AfterSet::Layout},
    {"PicScrollerHorizontal_DOWN", "PicScrollerHorizontal_DOWN", AfterSet::Layout},
    {"PicScrollerHorizontal_DISABLED", "PicScrollerHorizontal_DISABLED", AfterSet::Layout},
    {"PicScrollerHorizontal_HOOVER", "PicScrollerHorizontal_HOOVER", AfterSet::Layout},
    {"PicButtonTop_UP", "PicButtonTop_UP", AfterSet::ButtonsAndLayout},
    {"PicButtonTop_DOWN", "PicButtonTop_DOWN", AfterSet::Nothing},
    {"PicButtonTop_DISABLED", "PicButtonTop_DISABLED", AfterSet::Layout},
    {"PicButtonTop_HOOVER", "PicButtonTop_HOOVER", AfterSet::Nothing},
    {"PicButtonBottom_UP", "PicButtonBottom_UP", AfterSet::ButtonsAndLayout},
    {"PicButtonBottom_DOWN", "PicButtonBottom_DOWN", AfterSet::Nothing},
    {"PicButtonBottom_DISABLED", "m_PicButtonBottom_DISABLED", AfterSet::Layout},
    {"PicButtonBottom_HOOVER", "PicButtonBottom_HOOVER", AfterSet::Nothing},
    {"PicButtonLeft_UP", "PicButtonLeft_UP", AfterSet::ButtonsAndLayout},
    {"PicButtonLeft_DOWN", "PicButtonLeft_DOWN", AfterSet::ButtonsAndLayout},
    {"PicButtonLeft_DISABLED", "PicButtonLeft_DISABLED", AfterSet::Layout},
    {"PicButtonLeft_HOOVER", "PicButtonLeft_HOOVER", AfterSet::Nothing},
    {"PicButtonRight_UP", "PicButtonRight_UP", AfterSet::ButtonsAndLayout},
    {"PicButtonRight_DOWN", "PicButtonRight_DOWN", AfterSet::ButtonsAndLayout},
    {"PicButtonRight_DISABLED", "PicButtonRight_DISABLED", AfterSet::Layout},
    {"PicButtonRight_HOOVER", "PicButtonRight_HOOVER", AfterSet::Nothing},
}};

// The pictures that a newly placed bar holds as empty picture objects rather than none.
constexpr SkinPicture kEmptyAtStart[] = {
    SkinPicture::BackHorizontal,          SkinPicture::BackHorizontalDisabled,
    SkinPicture::ButtonTopHover,          SkinPicture::ButtonBottomHover,
    SkinPicture::ButtonLeftHover,         SkinPicture::ButtonRightHover,
    SkinPicture::ScrollerVerticalHover,   SkinPicture::ScrollerHorizontalUp,
    SkinPicture::ScrollerHorizontalDown,  SkinPicture::ScrollerHorizontalDisabled,
    SkinPicture::ScrollerHorizontalHover,
};

// Reads keys one by one; a key whose value does not convert keeps the default and marks the
// whole read as failed.
class BagReader {
  public:
    // Keeps a reference only, so the bag must outlive the reader.
    explicit BagReader(const PropertyBag& bag) : m_bag(bag) {}
    bool ok() const { return m_ok; }

    // The fallback serves twice: the bag returns it for an absent key, and take uses it when a
    // stored value does not convert. Only the second case counts as a failure.
    void readLong(const char* key, int32_t& field, int32_t fallback) {
        field = take(vconv::toLong(m_bag.ReadProperty(key, fallback)), fallback);
    }
    // For 16-bit fields, which have a conversion of their own rather than a narrowed readLong.
    void readInteger(const char* key, int16_t& field, int16_t fallback) {
        field = take(vconv::toInteger(m_bag.ReadProperty(key, fallback)), fallback);
    }
    void readBoolean(const char* key, bool& field, bool fallback) {
        field = take(vconv::toBoolean(m_bag.ReadProperty(key, fallback)), fallback);
    }
    // Has three outcomes: no value gives no picture, a stored Picture is taken over even if it is
    // empty, and a value of another type gives no picture and marks the read as failed.
    void readPicture(const char* key, std::optional<Picture>& field) {
        const QVariant stored = m_bag.ReadProperty(key);
        // Cleared first, so that a settings object that is read into again does not keep an old
        // picture when the key is absent or holds the wrong type.
        field.reset();
        if (!stored.isValid()) return;
        // The type must match exactly; no conversion is tried, since value would quietly return an
        // empty Picture for a type it cannot convert.
        if (stored.metaType() == QMetaType::fromType<Picture>()) {
            field = stored.value<Picture>();
            return;
        }
        m_ok = false;
    }

  private:
    // If the value under LargeChange does not convert, for example, the field becomes 2, m_ok
    // turns false and the keys after it are still read.
    template <class T> T take(const std::optional<T>& converted, T fallback) {
        if (converted) return *converted;
        m_ok = false;
        return fallback;
    }

    const PropertyBag& m_bag;
    // Goes from true to false and is not set back, so one bad value marks the whole read.
    bool m_ok = true;
};

// An empty Picture object still counts as a picture here and is stored, which keeps it apart from
// none after a load.
void writePicture(PropertyBag& bag, const char* key, const std::optional<Picture>& picture) {
    if (picture) {
        bag.WriteProperty(key, QVariant::fromValue(*picture));
    } else {
        // No picture is the default: writing a value equal to its default removes the key.
        bag.WriteProperty(key, QVariant(false), QVariant(false));
    }
}

} // namespace

// The enumerator is used as a row number without a range check, so the table and the enum must
// change together. ButtonBottomDisabled is 18, for instance, and row 18 is the one whose key
// differs from its property name.
const ScrollBarSettings::PictureInfo& ScrollBarSettings::pictureInfo(SkinPicture picture) {
    return kPictures[size_t(picture)];
}

// Differs from a default-constructed object only in the pictures. Loading does not start from
// here: read gives a picture whose key is absent as none, even for those listed in kEmptyAtStart.
// A new bar's empty pictures survive a save because write stores them.
ScrollBarSettings ScrollBarSettings::forNewInstance() {
    ScrollBarSettings settings;
    for (SkinPicture picture : kEmptyAtStart)
        settings.pictures[size_t(picture)] = Picture();
    return settings;
}

// Assigns every field, so nothing of the object's former state remains. Values go straight into
// the fields, one at a time and unrelated to each other: Value is read before MaxValue and
// MinValue, and no range is applied between them.
bool ScrollBarSettings::read(const PropertyBag& bag) {
    // Supplies the fallbacks, so that the defaults stand in one place, the field initialisers. A
    // new field needs a line here and one in write.
    const ScrollBarSettings d;
    BagReader r(bag);
    r.readLong("BarBorderColor", barBorderColor, d.barBorderColor);
    r.readLong("BarBackColor", barBackColor, d.barBackColor);
    // The background pictures are named one by one; the two loops below cover the other groups by
    // enum range.
    for (SkinPicture p : {SkinPicture::BackVertical, SkinPicture::BackVerticalDisabled,
                          SkinPicture::BackHorizontal, SkinPicture::BackHorizontalDisabled})
        r.readPicture(pictureInfo(p).key, pictures[size_t(p)]);
    r.readLong("BarBorderStyle", barBorderStyle, d.barBorderStyle);
    r.readLong("ButtonsBackColor", buttonsBackColor, d.buttonsBackColor);
    r.readLong("ButtonsBorderColor", buttonsBorderColor, d.buttonsBorderColor);
    r.readLong("ButtonsArrowColor", buttonsArrowColor, d.buttonsArrowColor);
    r.readLong("ButtonsArrowStyle", buttonsArrowStyle, d.buttonsArrowStyle);
    r.readLong("ButtonsBorderStyle", buttonsBorderStyle, d.buttonsBorderStyle);
    r.readLong("ButtonsHeightMax", buttonsHeightMax, d.buttonsHeightMax);
    r.readLong("ButtonsWidthMax", buttonsWidthMax, d.buttonsWidthMax);
    // Runs over the sixteen button pictures, 12 to 27, and relies on the enum keeping them
    // together with ButtonTopUp first and ButtonRightHover last. A picture added outside the range
    // would not be read.
    for (int p = int(SkinPicture::ButtonTopUp); p <= int(SkinPicture::ButtonRightHover); ++p)
        r.readPicture(kPictures[size_t(p)].key, pictures[size_t(p)]);
    r.readLong("ScrollerBackColor", scrollerBackColor, d.scrollerBackColor);
    r.readLong("ScrollerBorderColor", scrollerBorderColor, d.scrollerBorderColor);
    r.readLong("ScrollerGripColor", scrollerGripColor, d.scrollerGripColor);
    r.readLong("ScrollerGripperStyle", scrollerGripperStyle, d.scrollerGripperStyle);
    r.readLong("ScrollerBorderStyle", scrollerBorderStyle, d.scrollerBorderStyle);
    r.readLong("ScrollerHeightMax", scrollerHeightMax, d.scrollerHeightMax);
    r.readLong("ScrollerWidthMax", scrollerWidthMax, d.scrollerWidthMax);
    // Covers the eight thumb pictures, 4 to 11, vertical ones first. With the four backgrounds and
    // sixteen button pictures this makes up all 28.
    for (int p = int(SkinPicture::ScrollerVerticalUp);
         p <= int(SkinPicture::ScrollerHorizontalHover); ++p)
        r.readPicture(kPictures[size_t(p)].key, pictures[size_t(p)]);
    r.readInteger("ScrollInterval", scrollInterval, d.scrollInterval);
    r.readLong("DisabledBackColor", disabledBackColor, d.disabledBackColor);
    r.readLong("DisabledBorderColor", disabledBorderColor, d.disabledBorderColor);
    r.readBoolean("Locked", locked, d.locked);
    r.readLong("Value", value, d.value);
    r.readLong("MaxValue", maxValue, d.maxValue);
    r.readLong("MinValue", minValue, d.minValue);
    r.readLong("SmallChange", smallChange, d.smallChange);
    r.readLong("LargeChange", largeChange, d.largeChange);
    r.readLong("Style", style, d.style);
    r.readLong("Orientation", orientation, d.orientation);
    r.readBoolean("Enabled", enabled, d.enabled);
    r.readBoolean("ButtonsVisible", buttonsVisible, d.buttonsVisible);
    // False tells the caller that at least one default replaced a bad value; the fields are filled
    // in either case.
    return r.ok();
}

// Passes each default along, so that a value that equals it leaves no key: with Orientation 0
// nothing is stored, with 1 the key is. A bag that was written before thus loses keys whose values
// have gone back to the default.
void ScrollBarSettings::write(PropertyBag& bag) const {
    // Must give the same defaults as the object in read, since a value left out here comes back as
    // the default used there. Changing a field's initialiser therefore also changes what existing
    // bags without that key load as.
    const ScrollBarSettings d;
    // Takes the key from the picture table, as read does, so a key changed there changes for both
    // directions.
    const auto picture = [&](SkinPicture p) {
        writePicture(bag, pictureInfo(p).key, pictures[size_t(p)]);
    };
    bag.WriteProperty("BarBorderColor", barBorderColor, d.barBorderColor);
    bag.WriteProperty("BarBackColor", barBackColor, d.barBackColor);
    picture(SkinPicture::BackVertical);
    picture(SkinPicture::BackVerticalDisabled);
    bag.WriteProperty("BarBorderStyle", barBorderStyle, d.barBorderStyle);
    picture(SkinPicture::BackHorizontal);
    picture(SkinPicture::BackHorizontalDisabled);
    bag.WriteProperty("ButtonsBackColor", buttonsBackColor, d.buttonsBackColor);
    bag.WriteProperty("ButtonsBorderColor", buttonsBorderColor, d.buttonsBorderColor);
    bag.WriteProperty("ButtonsArrowColor", buttonsArrowColor, d.buttonsArrowColor);
    bag.WriteProperty("ButtonsArrowStyle", buttonsArrowStyle, d.buttonsArrowStyle);
    bag.WriteProperty("ButtonsBorderStyle", buttonsBorderStyle, d.buttonsBorderStyle);
    bag.WriteProperty("ButtonsHeightMax", buttonsHeightMax, d.buttonsHeightMax);
    bag.WriteProperty("ButtonsWidthMax", buttonsWidthMax, d.buttonsWidthMax);
    // The button pictures are written in two runs, top and bottom (12 to 19) and then left and
    // right (20 to 27), with ButtonsVisible between them. Both runs depend on the enum order.
    for (int p = int(SkinPicture::ButtonTopUp); p <= int(SkinPicture::ButtonBottomHover); ++p)
        picture(SkinPicture(p));
    bag.WriteProperty("ButtonsVisible", buttonsVisible, d.buttonsVisible);
    for (int p = int(SkinPicture::ButtonLeftUp); p <= int(SkinPicture::ButtonRightHover); ++p)
        picture(SkinPicture(p));
    bag.WriteProperty("ScrollerBackColor", scrollerBackColor, d.scrollerBackColor);
    bag.WriteProperty("ScrollerBorderColor", scrollerBorderColor, d.scrollerBorderColor);
    bag.WriteProperty("ScrollerGripColor", scrollerGripColor, d.scrollerGripColor);
    bag.WriteProperty("ScrollerGripperStyle", scrollerGripperStyle, d.scrollerGripperStyle);
    bag.WriteProperty("ScrollerBorderStyle", scrollerBorderStyle, d.scrollerBorderStyle);
    bag.WriteProperty("ScrollerHeightMax", scrollerHeightMax, d.scrollerHeightMax);
    bag.WriteProperty("ScrollerWidthMax", scrollerWidthMax, d.scrollerWidthMax);
    // Named singly because Down goes before Up here, unlike in the enum; the horizontal four
    // follow in enum order.
    picture(SkinPicture::ScrollerVerticalDown);
    picture(SkinPicture::ScrollerVerticalUp);
    picture(SkinPicture::ScrollerVerticalDisabled);
    picture(SkinPicture::ScrollerVerticalHover);
    for (int p = int(SkinPicture::ScrollerHorizontalUp);
         p <= int(SkinPicture::ScrollerHorizontalHover); ++p)
        picture(SkinPicture(p));
    bag.WriteProperty("ScrollInterval", scrollInterval, d.scrollInterval);
    bag.WriteProperty("DisabledBackColor", disabledBackColor, d.disabledBackColor);
    bag.WriteProperty("DisabledBorderColor", disabledBorderColor, d.disabledBorderColor);
    bag.WriteProperty("Locked", locked, d.locked);
    bag.WriteProperty("Style", style, d.style);
    bag.WriteProperty("Value", value, d.value);
    bag.WriteProperty("MaxValue", maxValue, d.maxValue);
    bag.WriteProperty("MinValue", minValue, d.minValue);
    bag.WriteProperty("SmallChange", smallChange, d.smallChange);
    bag.WriteProperty("LargeChange", largeChange, d.largeChange);
    bag.WriteProperty("Orientation", orientation, d.orientation);
    bag.WriteProperty("Enabled", enabled, d.enabled);
    // The bar's own background colour is written for the container and never read back; it
    // equals its default, so nothing is stored.
    bag.WriteProperty("BackColor", 0xE0E0E0, 0xE0E0E0);
}

} // namespace korvane
