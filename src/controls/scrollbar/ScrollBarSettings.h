#pragma once

#include "graphics/Picture.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace korvane {

class PropertyBag;

// The skin pictures of the scroll bar; each name ends in the look it holds: Up normal, Down
// pressed, Hover under the pointer, Disabled.
enum class SkinPicture : int {
    BackVertical,
    BackHorizontal,
    BackVerticalDisabled,
    BackHorizontalDisabled,
    ScrollerVerticalUp,
    ScrollerVerticalDown,
    ScrollerVerticalDisabled,
    ScrollerVerticalHover,
    ScrollerHorizontalUp,
    ScrollerHorizontalDown,
    ScrollerHorizontalDisabled,
    ScrollerHorizontalHover,
    ButtonTopUp,
    ButtonTopDown,
    ButtonTopDisabled,
    ButtonTopHover,
    ButtonBottomUp,
    ButtonBottomDown,
    ButtonBottomDisabled,
    ButtonBottomHover,
    ButtonLeftUp,
    ButtonLeftDown,
    ButtonLeftDisabled,
    ButtonLeftHover,
    ButtonRightUp,
    ButtonRightDown,
    ButtonRightDisabled,
    ButtonRightHover,
};
inline constexpr int kSkinPictureCount = 28;

// The stored settings of a scroll bar, one field per property, with the defaults of a new bar,
// and their property bag. A missing picture (no picture) and an empty picture object (a picture
// without an image) stay distinct through a save and a load.
struct ScrollBarSettings {
    // What setting a picture does besides storing it.
    enum class AfterSet { Nothing, Layout, ButtonsAndLayout };
    struct PictureInfo {
        const char* property; // the late-bound name
        const char* key;      // the property bag key
        AfterSet afterSet;
    };
    static const PictureInfo& pictureInfo(SkinPicture picture);

    int32_t value = 0;
    int32_t minValue = 0;
    int32_t maxValue = 10;
    int32_t smallChange = 1;
    int32_t largeChange = 2;
    int32_t orientation = 0; // 1 vertical, any other value horizontal
    int32_t style = 0;       // 0 gradient faces, 1 flat faces, 2 skin pictures
    bool enabled = true;
    bool locked = false;
    bool buttonsVisible = true;
    int16_t scrollInterval = 100;
    int32_t buttonsHeightMax = 315;
    int32_t buttonsWidthMax = 315;
    int32_t scrollerHeightMax = 315;
    int32_t scrollerWidthMax = 315;
    int32_t barBorderColor = 0x808080;
    int32_t barBorderStyle = 1;
    int32_t barBackColor = 0xC0C0C0;
    int32_t scrollerGripperStyle = 0;
    int32_t scrollerBackColor = 0x808080;
    int32_t scrollerBorderColor = 0x808080;
    int32_t scrollerBorderStyle = 1;
    int32_t scrollerGripColor = 0x404040;
    int32_t buttonsBackColor = 0x808080;
    int32_t buttonsBorderColor = 0x808080;
    int32_t buttonsArrowStyle = 1;
    int32_t buttonsBorderStyle = 1;
    int32_t buttonsArrowColor = 0x000000;
    int32_t disabledBackColor = 0xC0FFFF;
    int32_t disabledBorderColor = 0x81BECB;
    std::array<std::optional<Picture>, kSkinPictureCount> pictures;

    bool vertical() const { return orientation == 1; }
    const std::optional<Picture>& picture(SkinPicture which) const {
        return pictures[size_t(which)];
    }

    // The settings of a newly placed bar: the defaults, with the pictures that a new bar holds
    // as empty picture objects.
    static ScrollBarSettings forNewInstance();

    // Reads every key, each with its default when it is missing. A value that does not convert
    // to its property's type reads as that default too, and the result is then false; the other
    // keys are read all the same. No check of the property procedures applies.
    bool read(const PropertyBag& bag);
    // Writes every key; values equal to their defaults are not stored.
    void write(PropertyBag& bag) const;
};

} // namespace korvane
