/*
 * Checks the two ways in which actions change push buttons: loadBut looks a button up by its name
 * on the current page, while the index commands take the element number directly. The constructor
 * loads buttons 1 to 3, puts the window on page 4 and lists a Save on page 3 as well as on page 4.
 * Tests then run actions and read caption, visibility and enabled state back from the elements.
 */
#include "ActionFixture.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class ButtonCommandsTest : public ActionFixture {
  protected:
    ButtonCommandsTest() {
        window.pageNumber.setText("4");
        for (int index = 1; index <= 3; ++index) {
            window.pushButtons.load(index);
            button(index).setCaption("Button " + QString::number(index));
            button(index).setVisibleValue(true);
        }
        directory({"3#But#1#Save", "4#But#2#Save", "4#But#3#Quit"});
    }
    // Good for loaded elements only, since the result of the lookup is dereferenced at once.
    PushButton& button(int index) { return *window.pushButtons(index); }
};

} // namespace

TEST_F(ButtonCommandsTest, LoadButFindsTheButtonOfTheCurrentPageByNameAndSetsStateOrCaption) {
    struct Case {
        const char* action;
        const char* caption;
        bool visible;
        bool enabled;
    };
    // The rows run in order on one button without a reset, so the values a row leaves alone are
    // those of the row before. The empty caption set by the seventh row is what the last three
    // still have to show.
    const Case cases[] = {
        {"loadBut***Sepa***Save***Sepa***Disabled", "Button 2", true, false},
        {"loadBut***Sepa***Save***Sepa***Enabled", "Button 2", true, true},
        {"loadBut***Sepa***Save***Sepa***Visible = False", "Button 2", false, true},
        {"loadBut***Sepa***Save***Sepa***Visible = True", "Button 2", true, true},
        // Keywords are exact: anything else is a caption.
        {"loadBut***Sepa***Save***Sepa*** Enabled", " Enabled", true, true},
        {"loadBut***Sepa***Save***Sepa***visible = false", "visible = false", true, true},
        {"loadBut***Sepa***Save***Sepa***", "", true, true},
        // No state field, or no such button on this page: nothing changes.
        {"loadBut***Sepa***Save", "", true, true},
        {"loadBut***Sepa***save***Sepa***Disabled", "", true, true},
        {"loadBut", "", true, true},
    };
    for (const Case& c : cases) {
        run(c.action);
        EXPECT_EQ(button(2).Caption(), c.caption) << c.action;
        EXPECT_EQ(button(2).Visible(), c.visible) << c.action;
        EXPECT_EQ(button(2).ButtonEnabled(), c.enabled) << c.action;
    }
    EXPECT_EQ(button(1).Caption(), "Button 1") << "the Save of another page is not touched";
    EXPECT_TRUE(button(1).ButtonEnabled());
    EXPECT_EQ(button(3).Caption(), "Button 3");
}

TEST_F(ButtonCommandsTest, TheIndexCommandsReachAnyLoadedElementWhateverItsName) {
    run("ButtonDisabled***Sepa***3");
    EXPECT_FALSE(button(3).ButtonEnabled());
    EXPECT_FALSE(button(3).isEnabled()) << "a disabled button takes no input";
    run("ButtonEnabled***Sepa***3");
    EXPECT_TRUE(button(3).ButtonEnabled());
    // Button 1 is listed under page 3 while the window is on page 4: the number alone decides, not
    // the directory.
    run("ButtonHide***Sepa***1");
    EXPECT_FALSE(button(1).Visible());
    run("ButtonShow***Sepa***1");
    EXPECT_TRUE(button(1).Visible());

    // A fraction is rounded half to even: 2.5 is element 2.
    run("ButtonHide***Sepa***2.5");
    EXPECT_FALSE(button(2).Visible());
    // Rounding 2.5 up would have hidden this one.
    EXPECT_TRUE(button(3).Visible());
    // The template is an element like the others.
    run("ButtonDisabled***Sepa***0");
    EXPECT_FALSE(window.pushButtons(0)->ButtonEnabled());

    // No index, no number, no such element: nothing, and no failure.
    for (const char* action : {"ButtonHide", "ButtonHide***Sepa***x", "ButtonHide***Sepa***9",
                               "ButtonDisabled***Sepa***99999"})
        run(action);
    // Buttons 1 and 3 were left shown and enabled, so an action above that fell back to one of
    // them would be noticed.
    EXPECT_TRUE(button(1).Visible());
    EXPECT_TRUE(button(3).ButtonEnabled());
}
