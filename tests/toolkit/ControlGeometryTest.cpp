#include "toolkit/Control.h"
#include "toolkit/FileListBox.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/ListBox.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Shape.h"
#include "toolkit/TextBox.h"

#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

struct Kind {
    const char* name;
    std::function<Control*(QWidget*)> make;
};

template <class T> Kind kind(const char* name) {
    return {name, [](QWidget* parent) -> Control* { return new T(parent); }};
}

const Kind kKinds[] = {
    kind<Control>("Control"),
    kind<Label>("Label"),
    kind<TextBox>("TextBox"),
    kind<ListBox>("ListBox"),
    kind<FileListBox>("FileListBox"),
    kind<PictureBox>("PictureBox"),
    kind<Image>("Image"),
    kind<Shape>("Shape"),
};

struct Twips4 {
    float left, top, width, height;
};

void expectTwips(const Control& control, Twips4 expected) {
    EXPECT_FLOAT_EQ(control.Left(), expected.left);
    EXPECT_FLOAT_EQ(control.Top(), expected.top);
    EXPECT_FLOAT_EQ(control.Width(), expected.width);
    EXPECT_FLOAT_EQ(control.Height(), expected.height);
}

// A container that places a control in pixels, hidden or shown, and the control's members
// afterwards: both read the same place, and the control's own next change keeps what the
// container gave for the members it does not change.
TEST(ControlGeometry, APlaceGivenInPixelsIsThePlaceInTwips) {
    for (const bool shown : {false, true}) {
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(std::string(k.name) + (shown ? " shown" : " hidden"));
            QWidget container;
            container.resize(400, 300);
            if (shown) container.show();
            Control* control = k.make(&container);
            control->setVisible(shown);
            EXPECT_EQ(control->geometry(), QRect(0, 0, 0, 0)) << "a new control has no size";

            control->setGeometry(7, 11, 40, 20);
            expectTwips(*control, {105, 165, 600, 300});
            EXPECT_EQ(control->getProperty("Left"), QVariant(105.0f));

            control->setWidth(900);
            EXPECT_EQ(control->geometry(), QRect(7, 11, 60, 20));
            control->move(20, 30);
            control->setTop(60);
            EXPECT_EQ(control->geometry(), QRect(20, 4, 60, 20));
            control->resize(10, 12);
            control->Move(30);
            EXPECT_EQ(control->geometry(), QRect(2, 4, 10, 12));
            expectTwips(*control, {30, 60, 150, 180});
        }
    }
}

// Twips that fall between pixels land on the nearest pixel and read back as they were set; a
// container's change of one side leaves the exact twips of the others alone.
TEST(ControlGeometry, TwipsBetweenPixelsReadBackExactly) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        QWidget container;
        container.show();
        Control* control = k.make(&container);
        control->Move(100, 200, 610, 310);
        EXPECT_EQ(control->geometry(), QRect(7, 13, 41, 21));
        expectTwips(*control, {100, 200, 610, 310});

        control->move(8, 13);
        expectTwips(*control, {120, 200, 610, 310});
        control->resize(41, 30);
        expectTwips(*control, {120, 200, 610, 450});
        control->setGeometry(control->geometry());
        expectTwips(*control, {120, 200, 610, 450});
    }
}

} // namespace
} // namespace korvane
