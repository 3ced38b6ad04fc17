/*
 * Builds the name table through which late-bound code reads, sets and calls the scroll bar's
 * members. The table extends the one common to all controls and is filled in four steps: members
 * with their own accessors, plain 32-bit settings, skin pictures, and the Move method. The plain
 * settings and the pictures each share one pair of lambdas, which capture the field or picture
 * they serve. Each entry takes the bar as an argument, so one table serves every instance.
 */
#include "controls/scrollbar/ScrollBar.h"

namespace korvane {

// The scroll bar's members by name for late binding. Size and place are redefined so that a
// change of size made by name lays the bar out again, as one made in code does.
const PropertyTable& ScrollBar::propertyTable() const {
    // Built on the first call and kept for the rest of the program; C++ makes this initialisation
    // run once even if threads race to it.
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        using S = ScrollBarSettings;
        t.add<ScrollBar>("Left", &ScrollBar::Left, &ScrollBar::setLeft)
            .add<ScrollBar>("Top", &ScrollBar::Top, &ScrollBar::setTop)
            .add<ScrollBar>("Width", &ScrollBar::Width, &ScrollBar::setWidth)
            .add<ScrollBar>("Height", &ScrollBar::Height, &ScrollBar::setHeight)
            .add<ScrollBar>("ButtonsVisible", &ScrollBar::ButtonsVisible,
                            &ScrollBar::setButtonsVisible)
            .add<ScrollBar>("Value", &ScrollBar::Value, &ScrollBar::setValue)
            .add<ScrollBar>("SmallChange", &ScrollBar::SmallChange, &ScrollBar::setSmallChange)
            .add<ScrollBar>("LargeChange", &ScrollBar::LargeChange, &ScrollBar::setLargeChange)
            .add<ScrollBar>("Orientation", &ScrollBar::Orientation, &ScrollBar::setOrientation)
            .add<ScrollBar>("MinValue", &ScrollBar::MinValue, &ScrollBar::setMinValue)
            .add<ScrollBar>("MaxValue", &ScrollBar::MaxValue, &ScrollBar::setMaxValue)
            .add<ScrollBar>("Enabled", &ScrollBar::Enabled, &ScrollBar::setEnabledValue)
            .add<ScrollBar>("Locked", &ScrollBar::Locked, &ScrollBar::setLocked)
            .add<ScrollBar>("Style", &ScrollBar::Style, &ScrollBar::setStyle)
            .add<ScrollBar>("ScrollInterval", &ScrollBar::ScrollInterval,
                            &ScrollBar::setScrollInterval);
        // These settings need no accessor pair of their own: a member pointer tells setting and
        // setSetting which field is meant.
        const struct {
            const char* name;
            int32_t S::*field;
        } fields[] = {
            {"BarBorderColor", &S::barBorderColor},
            {"BarBorderStyle", &S::barBorderStyle},
            {"BarBackColor", &S::barBackColor},
            {"ScrollerHeightMax", &S::scrollerHeightMax},
            {"ScrollerWidthMax", &S::scrollerWidthMax},
            {"ScrollerGripperStyle", &S::scrollerGripperStyle},
            {"ScrollerBackColor", &S::scrollerBackColor},
            {"ScrollerBorderColor", &S::scrollerBorderColor},
            {"ScrollerBorderStyle", &S::scrollerBorderStyle},
            {"ScrollerGripColor", &S::scrollerGripColor},
            {"ButtonsBackColor", &S::buttonsBackColor},
            {"ButtonsBorderColor", &S::buttonsBorderColor},
            {"ButtonsHeightMax", &S::buttonsHeightMax},
            {"ButtonsWidthMax", &S::buttonsWidthMax},
            {"ButtonsArrowStyle", &S::buttonsArrowStyle},
            {"ButtonsBorderStyle", &S::buttonsBorderStyle},
            {"ButtonsArrowColor", &S::buttonsArrowColor},
            {"DisabledBackColor", &S::disabledBackColor},
            {"DisabledBorderColor", &S::disabledBorderColor},
        };
        for (const auto& entry : fields) {
            // Copied out because the lambdas outlive this loop and the local array that entry
            // refers to.
            const auto field = entry.field;
            t.add<ScrollBar>(
                entry.name, [field](const ScrollBar& bar) { return bar.setting(field); },
                [field](ScrollBar& bar, const int32_t& value) { bar.setSetting(field, value); });
        }
        // Walks the enum by number, so the enumerators must stay contiguous from 0 and match
        // kSkinPictureCount.
        for (int i = 0; i < kSkinPictureCount; ++i) {
            const SkinPicture which = SkinPicture(i);
            t.add<ScrollBar>(
                ScrollBarSettings::pictureInfo(which).property,
                [which](const ScrollBar& bar) {
                    // A missing picture reads as an empty one, so a caller by name cannot tell the
                    // two apart.
                    return bar.skinPicture(which).value_or(Picture());
                },
                [which](ScrollBar& bar, const Picture& picture) {
                    bar.setSkinPicture(which, picture);
                });
        }
        t.addMethod<ScrollBar>(
            "Move", [](ScrollBar& bar, const QVariantList& args) -> std::optional<QVariant> {
                std::optional<float> values[4];
                // Takes one to four arguments; an empty optional as the result reports a call that
                // was not carried out.
                if (args.isEmpty() || args.size() > 4) return std::nullopt;
                for (qsizetype i = 0; i < args.size(); ++i) {
                    // All arguments are converted before the bar moves, so a bad third one does
                    // not leave it half moved.
                    values[i] = vconv::toSingle(args.at(i));
                    if (!values[i]) return std::nullopt;
                }
                // The first value is certain to be set here, while omitted ones go on as empty
                // optionals: arguments 120 and 240 pass 120, 240, empty, empty.
                bar.Move(*values[0], values[1], values[2], values[3]);
                return QVariant();
            });
        return t;
    }();
    return table;
}

} // namespace korvane
