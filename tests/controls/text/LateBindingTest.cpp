/*
 * Drives the text and list controls through letProperty, getProperty and callMethod, with names
 * given as strings. The property test walks a table: it makes a new control for each row, sets one
 * value, and reads it back through the same name. The method test checks that a name is found and,
 * for one call, what it returns.
 */
#include "controls/lists/ComboList.h"
#include "controls/lists/PictureList.h"
#include "controls/text/GradientLabel.h"
#include "controls/text/LinkLabel.h"
#include "controls/text/RichTextView.h"
#include "controls/text/ScrollingText.h"
#include "controls/text/ShapeLabel.h"
#include "controls/text/StyledTextBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvane {
namespace {

// The loader and the actions reach these controls by property name only: each name must set
// the value and read it back.
struct Binding {
    const char* name;
    // A factory and not a control, so that one row's property cannot affect the next row.
    std::function<std::unique_ptr<Control>()> make;
    const char* property;
    QVariant value;
};

TEST(TextAndListLateBinding, PropertiesSetByName) {
    const Binding bindings[] = {
        {"text box", [] { return std::make_unique<StyledTextBox>(); }, "Text", "typed"},
        {"text box", [] { return std::make_unique<StyledTextBox>(); }, "Enabled", false},
        {"text box", [] { return std::make_unique<StyledTextBox>(); }, "MaxLength", 5.0f},
        {"gradient", [] { return std::make_unique<GradientLabel>(); }, "BorderStyle", 3},
        {"link", [] { return std::make_unique<LinkLabel>(); }, "LinkColor", 0x00FF00},
        {"scrolling", [] { return std::make_unique<ScrollingText>(); }, "Interval", 50},
        {"scrolling", [] { return std::make_unique<ScrollingText>(); }, "Enabled", false},
        {"shape", [] { return std::make_unique<ShapeLabel>(); }, "Shape", 3},
        {"combo", [] { return std::make_unique<ComboList>(); }, "liston", true},
        {"combo", [] { return std::make_unique<ComboList>(); }, "color2", 0x123456},
        {"picture list", [] { return std::make_unique<PictureList>(); }, "SelectBackColor", 0xFF},
        {"rich text", [] { return std::make_unique<RichTextView>(); }, "BackColor", 0xFF},
    };
    for (const Binding& b : bindings) {
        const std::unique_ptr<Control> control = b.make();
        EXPECT_TRUE(control->letProperty(b.property, b.value)) << b.name << " " << b.property;
        // This holds for the rows that set "Enabled" to false too: the property must reach the
        // control's own setting and leave the widget enabled.
        EXPECT_TRUE(control->isEnabled()) << b.name << " " << b.property;
        const std::optional<QVariant> read = control->getProperty(b.property);
        ASSERT_TRUE(read.has_value()) << b.name << " " << b.property;
        // Compared as text, so a property may hand back another numeric type: 5.0f and the integer
        // 5 both read "5".
        EXPECT_EQ(read->toString(), b.value.toString()) << b.name << " " << b.property;
    }
}

TEST(TextAndListLateBinding, MethodsCalledByName) {
    ComboList combo;
    EXPECT_TRUE(combo.callMethod("NextItem").has_value());
    // A list file that does not exist still gives a value, since an empty optional would mean that
    // the name was not found.
    EXPECT_TRUE(combo.callMethod("gocombo", {QString("/nonexistent/list.cmb")}).has_value());
    LinkLabel link;
    // The fallback of -1 keeps a method that was not found apart from a jump that returned 0.
    EXPECT_EQ(link.callMethod("HyperJump", {QString()}).value_or(QVariant(-1)).toInt(), 0);
}

} // namespace
} // namespace korvane
