/*
 * Checks reading, writing and calling control members by name, with values of whatever type the
 * caller holds. A write answers whether it was accepted, while reads and calls give an optional
 * that is empty on failure, so a bad name or value is an answer the caller can pass over. The last
 * tests look at how the name tables resolve redefined members and what each class offers.
 */
#include "toolkit/FileListBox.h"
#include "toolkit/Label.h"
#include "toolkit/ListBox.h"
#include "toolkit/Shape.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(LateBinding, GoodValuesConvertByTheConversionRules) {
    struct Case {
        const char* name;
        QVariant value;
        QVariant expected;
    };
    // Text is converted to the member's type: spaces and thousands separators are dropped, &H
    // marks hexadecimal, and a fraction given to a whole-number member is rounded, 1.5 to 2. The
    // colour -2147483643 is 0x80000005 read as a signed 32-bit number.
    const Case cases[] = {
        {"Caption", "Hello", "Hello"},
        {"caption", 12.5, "12.5"},
        {"Left", "150", 150.0f},
        {"TOP", 1.5e3, 1500.0f},
        {"Width", " 2,000 ", 2000.0f},
        {"Visible", "True", true},
        {"visible", "false", false},
        {"Visible", "-1", true},
        {"Enabled", 0, false},
        {"ForeColor", "&HFF", 255},
        {"BackColor", "-2147483643", int32_t(0x80000005)},
        {"Alignment", "2", int16_t(2)},
        {"Alignment", "1.5", int16_t(2)},
        {"BackStyle", "0", int16_t(0)},
        {"FontSize", "12", 12.0f},
        {"FontName", "Arial", "Arial"},
        {"FontBold", "TRUE", true},
        {"FontCharset", "178", int16_t(178)},
        {"Tag", "a*#Over#*b", "a*#Over#*b"},
        {"MousePointer", 99, int16_t(99)},
    };
    for (const Case& c : cases) {
        // A new label for each case keeps one write from hiding the failure of another.
        Label label;
        ASSERT_TRUE(label.letProperty(c.name, c.value))
            << c.name << " " << c.value.toString().toStdString();
        const auto read = label.getProperty(c.name);
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(*read, c.expected) << c.name;
    }
}

TEST(LateBinding, UnknownNamesAndBadValuesFailThatStepOnly) {
    Label label;
    label.setCaption("kept");
    label.setLeft(300);
    label.setForeColor(0x123456);
    struct Case {
        const char* name;
        QVariant value;
    };
    // Several values sit just past a limit: 2147483648 is one more than a signed 32-bit colour
    // holds, Alignment ends at 2, and 1e40 is too large for a float. "12abc" must fail as a whole
    // instead of being read as 12.
    const Case cases[] = {
        {"NoSuchProperty", 1},
        {"Left", "abc"},
        {"Left", "12abc"},
        {"Visible", "maybe"},
        {"ForeColor", "2147483648"},
        {"ForeColor", QVariant()},
        {"Alignment", 3},
        {"Alignment", "-1"},
        {"BorderStyle", 2},
        {"FontSize", 0},
        {"Width", -15},
        {"Index", 3},
        {"Name", "other"},
        {"MousePointer", 50},
        {"Left", "1e40"},
        {"BackStyle", true}, // True is -1, which is no back style
    };
    for (const Case& c : cases)
        EXPECT_FALSE(label.letProperty(c.name, c.value)) << c.name;
    // All the cases share one label, so a rejected write that still changed something would show
    // up here.
    EXPECT_EQ(label.Caption(), "kept");
    EXPECT_FLOAT_EQ(label.Left(), 300);
    EXPECT_EQ(label.ForeColor(), 0x123456);
    EXPECT_FALSE(label.getProperty("NoSuchProperty").has_value());
}

TEST(LateBinding, MethodsByName) {
    QWidget form;
    auto* back = new Label(&form);
    auto* front = new Label(&form);
    EXPECT_TRUE(back->callMethod("zorder").has_value());
    // Qt keeps siblings in stacking order, the topmost last. The back label was created first, so
    // ending up last proves that ZOrder without an argument raised it.
    EXPECT_EQ(form.children().last(), back);
    EXPECT_TRUE(back->callMethod("ZOrder", {1}).has_value());
    EXPECT_EQ(form.children().first(), back);
    EXPECT_FALSE(back->callMethod("ZOrder", {"x"}).has_value());
    EXPECT_FALSE(back->callMethod("Fly").has_value());
    EXPECT_TRUE(front->callMethod("Move", {15, 30, 150, 45}).has_value());
    // At 15 twips to a pixel, 15, 30, 150 and 45 become 1, 2, 10 and 3.
    EXPECT_EQ(front->geometry(), QRect(1, 2, 10, 3));

    ListBox list;
    EXPECT_TRUE(list.callMethod("AddItem", {"b"}).has_value());
    // The second argument is the position to insert at, so "a" goes before "b". Position 5 is past
    // the end of the two-item list and is refused.
    EXPECT_TRUE(list.callMethod("AddItem", {"a", 0}).has_value());
    EXPECT_FALSE(list.callMethod("AddItem", {"z", 5}).has_value());
    EXPECT_EQ(list.getProperty("ListCount"), QVariant(2));
    EXPECT_EQ(list.callMethod("List", {0}), QVariant("a"));
    EXPECT_FALSE(list.callMethod("List", {9}).has_value());
    EXPECT_TRUE(list.letProperty("ListIndex", 1));
    EXPECT_EQ(list.getProperty("Text"), QVariant("b"));
    // With two items the last valid index is 1.
    EXPECT_FALSE(list.letProperty("ListIndex", 2));
}

// A class's redefinition of a base member wins for every spelling of the name, the base's
// spelling included; names match without regard to case, but whole.
TEST(LateBinding, ARedefinitionWinsForEverySpelling) {
    PropertyTable base;
    base.add<Control>("Tag", &Control::Tag, &Control::setTag);
    PropertyTable derived(&base);
    // The redefinition is bound to another member and spelled differently, so the name of the
    // found entry tells which table answered.
    derived.add<Control>("TAG", &Control::ToolTipText, &Control::setToolTipText);
    for (const char* name : {"Tag", "TAG", "tag", "tAg"}) {
        const PropertyTable::Property* found = derived.findProperty(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->name, "TAG") << name;
        // The base table must be unaffected by the class derived from it and still give its own
        // entry.
        ASSERT_NE(base.findProperty(name), nullptr) << name;
        EXPECT_EQ(base.findProperty(name)->name, "Tag") << name;
    }
    // A trailing space, a mere prefix and an empty name must all find nothing.
    for (const char* name : {"Tag ", "Ta", ""})
        EXPECT_EQ(derived.findProperty(name), nullptr) << name;
}

TEST(LateBinding, EachClassPublishesItsOwnMembers) {
    Shape shape;
    EXPECT_TRUE(shape.letProperty("Shape", 3));
    EXPECT_FALSE(shape.letProperty("Shape", 6));
    EXPECT_FALSE(shape.letProperty("Caption", "x"));
    EXPECT_TRUE(shape.letProperty("FillStyle", 0));
    FileListBox files;
    EXPECT_TRUE(files.letProperty("Pattern", "*.txt"));
    // ListCount can be read by name but not written.
    EXPECT_FALSE(files.letProperty("ListCount", 3));
    EXPECT_TRUE(files.getProperty("Left").has_value());
}

} // namespace
} // namespace korvane
