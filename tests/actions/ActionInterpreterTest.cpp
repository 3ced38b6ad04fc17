/*
 * Runs action strings through the interpreter and checks which command word is chosen, how
 * markers, variables and conditions change the text first, and how a page object is found by type
 * and name. Each test fills the variable list or the object directory, runs an action or a lookup,
 * and reads the effect from the recorded boxes, the window or the text left in the argument.
 * Window and interpreter live through a whole test, so later steps of the ver and directory tests
 * build on what the earlier ones left.
 */
#include "ActionFixture.h"

#include "actions/PageObjectLookup.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class ActionInterpreterTest : public ActionFixture {};

} // namespace

TEST_F(ActionInterpreterTest, CommandTableHoldsTheSeventyTwoWordsInOrder) {
    const auto& table = ActionInterpreter::commandTable();
    // Asserted and not just expected, because the indexes below would run past the end of a
    // shorter table.
    ASSERT_EQ(table.size(), 72u);
    EXPECT_EQ(table.front().keyword, "ver");
    EXPECT_EQ(table[8].keyword, "MessageBox");
    EXPECT_EQ(table[36].keyword, "opmedf");
    EXPECT_EQ(table[57].keyword, "jump");
    EXPECT_EQ(table.back().keyword, "forw");
    QStringList seen;
    for (const auto& command : table) {
        EXPECT_FALSE(seen.contains(command.keyword)) << command.keyword.toStdString();
        seen << command.keyword;
    }
}

TEST_F(ActionInterpreterTest, CommandWordsMarkersAndConditions) {
    // The value of cmd is a whole action, so the row that holds nothing but this variable shows
    // that variables are replaced before the command word is looked up.
    variables({"n#ver#5", "cmd#ver#MessageBox***Sepa***T**msg**From a variable**msg**i"});
    // With n at 5 the condition n > 9 fails: no box, and the condition stays in the text. n > 1
    // holds: the box shows and the text ends before the condition marker.
    const struct {
        const char* action;
        bool boxShown;
        const char* left; // the text left in the argument
    } cases[] = {
        {"MessageBox***Sepa***T**msg**Hi**msg**i", true, "MessageBox***Sepa***T**msg**Hi**msg**i"},
        {"messageBox***Sepa***T**msg**Hi**msg**i", false, nullptr},  // case counts
        {" MessageBox***Sepa***T**msg**Hi**msg**i", false, nullptr}, // no trimming
        {"Mess%#pin#%ageBox***Sepa***T**msg**Hi**msg**i%#pin#%", true,
         "MessageBox***Sepa***T**msg**Hi**msg**i"},
        {"MessageBox***Sepa***T**msg**Hi**msg**i***IF***IFVAR***Sepa***n***Sepa***>***Sepa***9",
         false,
         "MessageBox***Sepa***T**msg**Hi**msg**i***IF***IFVAR***Sepa***n***Sepa***>***Sepa***9"},
        {"MessageBox***Sepa***T**msg**Hi**msg**i***IF***IFVAR***Sepa***n***Sepa***>***Sepa***1",
         true, "MessageBox***Sepa***T**msg**Hi**msg**i"},
        {"MessageBox***Sepa***T**msg**Hi**msg**i***IF***IFNOTHING***Sepa***x", true,
         "MessageBox***Sepa***T**msg**Hi**msg**i"},
        // Only the first of two conditions is tested.
        {"MessageBox***Sepa***T**msg**Hi**msg**i***IF***IFVAR***Sepa***n***Sepa***=***Sepa***5***"
         "IF***IFVAR***Sepa***n***Sepa***=***Sepa***6",
         true, "MessageBox***Sepa***T**msg**Hi**msg**i"},
        // A marker in lower case is no condition: it stays in the last field, the icon letter.
        {"MessageBox***Sepa***T**msg**Hi**msg**i***if***IFVAR", false, nullptr},
        {"<var>cmd</var>", true, "MessageBox***Sepa***T**msg**From a variable**msg**i"},
        {"", false, ""},
        {"***Sepa***", false, "***Sepa***"},
        {"nosuchword***Sepa***x", false, "nosuchword***Sepa***x"}, // an unknown word: nothing
    };
    for (const auto& c : cases) {
        // Boxes pile up in the recorder; without this, one shown box would make the rows after it
        // look shown too.
        services.boxes.clear();
        const QString left = run(QString::fromUtf8(c.action));
        EXPECT_EQ(!services.boxes.empty(), c.boxShown) << c.action;
        // A null left skips the text check, while an empty one demands that the text is empty.
        if (c.left != nullptr) {
            EXPECT_EQ(left.toStdString(), c.left) << c.action;
        }
    }
}

TEST_F(ActionInterpreterTest, WordsRunWithoutSeparatorAndPinInsideTheWord) {
    // Shown first, so that the last check can fail if the window was not hidden.
    window.show();
    run("min");
    EXPECT_EQ(window.WindowState(), 1);
    // Taking out the pin marker joins the two parts to the word end.
    run("en%#pin#%d");
    EXPECT_EQ(host.exitWindowShown, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ActionInterpreterTest, VerWithConditionAndSeparatorsFromVariables) {
    variables({"score#ver#1", "op#ver#=+#newvalue#0.5",
               "gate#ver#***IF***IFVAR***Sepa***score***Sepa***<***Sepa***3"});
    // The variable op supplies the newvalue marker along with the sign. This action and the next,
    // written out in full, each add 0.5: 1 becomes 1.5, then 2.
    run("ver***Sepa***score***Sepa***<var>op</var>");
    run("ver***Sepa***score***Sepa***=+#newvalue#0.5");
    EXPECT_EQ(window.variables.valueOf("score"), "2")
        << "results read back the way they are written";
    // A variable that brings the condition marker gates the action it stands in.
    run("ver***Sepa***score***Sepa***=++<var>gate</var>");
    // The variable gate brought the condition score < 3. With 2 it holds and ++ makes 3; the same
    // action then fails on 3 < 3.
    EXPECT_EQ(window.variables.valueOf("score"), "3");
    run("ver***Sepa***score***Sepa***=++<var>gate</var>");
    EXPECT_EQ(window.variables.valueOf("score"), "3") << "the condition no longer holds";
    run("ver***Sepa***score");
    EXPECT_EQ(window.variables.valueOf("score"), "3") << "no assignment part: nothing";
}

TEST_F(ActionInterpreterTest, DirectoryLookups) {
    window.pageNumber.setText("2");
    // An entry reads page, type, index, name: 2#lbl#5#Title is label 5, called Title, on page 2.
    // The first entry has the same type and name but lies on page 1, so it must be passed over.
    directory({"1#lbl#4#Title", "2#lbl#5#Title", "2#lbl#6#Title", "2#lbl#7", "2#lbl#8#Extra#more",
               "2#TXT#9#Title", "2#lbl#x#Broken", "2#lbl#10#Has#hash"});
    const struct {
        const char* type;
        const char* name;
        // No value means that no entry fits, which a caller can tell from -1.
        std::optional<int> found;
    } cases[] = {
        {"lbl", "Title", 5},                          // the first entry of the current page
        {"lbl", "title", {}},                         // case counts
        {"TXT", "Title", 9},     {"lbl", "Extra", 8}, // fields after the fourth are ignored
        {"lbl", "Broken", -1},                        // found, but its index is no number
        {"lbl", "Has#hash", {}}, {"lbl", "", {}},     {"aap", "Title", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(actions.findPageObject(QString::fromUtf8(c.type), QString::fromUtf8(c.name)),
                  c.found)
            << c.type << " " << c.name;
    directory({});
    EXPECT_EQ(actions.findPageObject(u"lbl", u"Title"), std::nullopt);
}

TEST_F(ActionInterpreterTest, LookupInALongDirectoryFollowsThePageAndEveryChangeOfTheDirectory) {
    QStringList entries;
    // All fillers share page 1 and the type with the first wanted entry and stand before it, so
    // the lookup has to get past 3000 near matches.
    for (int i = 0; i < 3000; ++i)
        entries << QStringLiteral("1#lbl#%1#Other%1").arg(i);
    entries << "1#lbl#1#Wanted"
            << "2#lbl#2#Wanted";
    directory(entries);
    window.pageNumber.setText("1");
    EXPECT_EQ(actions.findPageObject(u"lbl", u"Wanted"), 1);
    // Just the page number changed, not the directory; an answer kept from page 1 would show up
    // here.
    window.pageNumber.setText("2");
    EXPECT_EQ(actions.findPageObject(u"lbl", u"Wanted"), 2);

    window.objectDirectory.AddItem("2#lbl#3#Wanted", 0);
    EXPECT_EQ(actions.findPageObject(u"lbl", u"Wanted"), 3) << "an entry put first is found first";
    // Replaces the entry put first a moment ago, so Wanted falls back to label 2.
    window.objectDirectory.setItem(0, "2#lbl#4#Renamed");
    EXPECT_EQ(actions.findPageObject(u"lbl", u"Wanted"), 2);
    EXPECT_EQ(actions.findPageObject(u"lbl", u"Renamed"), 4);
    // The last entry is the one for label 2. The Wanted of page 1 is still listed and must not
    // stand in for it.
    window.objectDirectory.RemoveItem(window.objectDirectory.ListCount() - 1);
    EXPECT_EQ(actions.findPageObject(u"lbl", u"Wanted"), std::nullopt);
    window.objectDirectory.Clear();
    EXPECT_EQ(actions.findPageObject(u"lbl", u"Renamed"), std::nullopt);
}
