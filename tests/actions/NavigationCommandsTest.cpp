/*
 * Checks how actions move the window between pages, by single steps, to either end or by a jump to
 * a page name. The constructor builds a project with a gap in its pages and fills the page list
 * that turns names into numbers. Each move starts from at, which sets the page and two fields that
 * a move resets; the page number then tells where the action led, and the fields whether it moved
 * at all.
 */
#include "ActionFixture.h"

#include "actions/NavigationCommands.h"
#include "support/ui/PageProject.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Page files 1, 2 and 4 (a page count of 3) and a page list with a blank line in it.
class NavigationCommandsTest : public ActionFixture {
  protected:
    NavigationCommandsTest() {
        for (const char* number : {"1", "2", "4"})
            project.page(number, {});
        // Has to come before the opening, which needs the finished project.
        project.build();
        window.storage.OpenProjectArchive();
        // An item is a name, a mark and a code that holds the page number after its first four
        // characters: xxxx2 gives 2. The short code 12 comes out as 12, letters alone as 0, and an
        // item without the mark gives empty text.
        for (const char* item :
             {"Intro*#qk#*xxxx1", "", "Second*#qk#*xxxx2", "Fourth*#qk#*abcd4", "Second*#qk#*xxxx4",
              "Short*#qk#*12", "Letters*#qk#*abcd", "Gone*#qk#*xxxx3", "Bare"})
            window.pageNames.AddItem(item);
    }
    // The two fields make a move visible even when the page number stays the same, as with a jump
    // to the page already shown.
    void at(const char* page) {
        window.pageNumber.setText(page);
        window.firstNavigationPending.setText("1");
        window.windowKind.setText("kind");
    }

    PageProject project;
};

} // namespace

TEST_F(NavigationCommandsTest, PageNumbersFromThePageList) {
    const struct {
        const char *name, *number;
    } cases[] = {
        {"Intro", "1"},  {"Second", "2"}, // found past a blank line; the first of two wins
        {"Fourth", "4"}, {"Short", "12"}, {"Letters", "0"}, {"Bare", ""}, {"second", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavigationCommands::pageNumberOf(window, c.name), c.number) << c.name;
    EXPECT_EQ(NavigationCommands::lastExistingPage(window), 4);
}

TEST_F(NavigationCommandsTest, MovesBetweenExistingPages) {
    const struct {
        const char *from, *action, *to;
        bool left; // firstNavigationPending and windowKind were reset
    } cases[] = {
        {"1", "n_page", "2", true},
        {"2", "n_page", "4", true}, // past the missing page 3, up to the last page that exists
        {"4", "n_page", "4", false},
        {"4", "b_page", "2", true},
        {"1", "b_page", "1", false},
        {"4", "f_page", "1", true},
        {"1", "f_page", "1", false},
        {"1", "l_page", "4", true}, // the last page that exists, not the page count
        {"4", "l_page", "4", false},
        {"1", "jump***Sepa***Fourth", "4", true},
        {"1", "jump***Sepa***Intro", "1", true}, // the shown page is not built again
        {"1", "jump", "1", true},
    };
    for (const auto& c : cases) {
        at(c.from);
        run(c.action);
        EXPECT_EQ(window.pageNumber.Text(), c.to) << c.from << " " << c.action;
        // Checked both ways: after a move the field reads 0, and without one it must still hold
        // the 1 that at wrote.
        EXPECT_EQ(window.firstNavigationPending.Text() == "0", c.left) << c.from << " " << c.action;
        EXPECT_EQ(window.windowKind.Text().isEmpty(), c.left) << c.from << " " << c.action;
    }
    // Stopping at the first or last page is silent.
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(NavigationCommandsTest, MissingPagesShowTheMessage) {
    // Gone is in the page list, but its page 3 has no file; Nobody is not in the list at all. Both
    // end in the same message.
    for (const char* name : {"Gone", "Nobody"}) {
        services.boxes.clear();
        at("1");
        run(QStringLiteral("jump***Sepa***") + name);
        EXPECT_EQ(window.pageNumber.Text(), "1");
        ASSERT_EQ(services.boxes.size(), 1u) << name;
        EXPECT_EQ(services.boxes[0].title, "Oops! Page not found");
        EXPECT_EQ(services.boxes[0].style, MsgBox::Critical);
        EXPECT_EQ(services.boxes[0].prompt,
                  QStringLiteral("Oops! The page name (") + name +
                      ") you are trying to access does not exist, or has been removed");
    }
}

TEST_F(NavigationCommandsTest, NothingMovesWhileAnAlphaPictureIsBuilt) {
    window.setBuildingAlphaPicture(true);
    for (const char* action : {"jump***Sepa***Fourth", "n_page", "b_page", "f_page", "l_page"}) {
        // From page 2 each of these actions would otherwise lead away, to 4, 4, 1, 1 and 4.
        at("2");
        run(action);
        EXPECT_EQ(window.pageNumber.Text(), "2") << action;
        EXPECT_EQ(window.firstNavigationPending.Text(), "1") << action;
    }
}
