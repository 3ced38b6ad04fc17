/*
 * Checks how a script is split into its actions at the marker: two markers in a row leave an empty
 * piece between them, as "a", "", "b".
 */
#include "runtime/TagScript.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(TagScriptTest, ActionsKeepEmptyPiecesButAnEmptyScriptHasNone) {
    EXPECT_EQ(TagScript::actions(""), QStringList());
    EXPECT_EQ(TagScript::actions("a"), QStringList{"a"});
    EXPECT_EQ(TagScript::actions("a***code******code***b"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(TagScript::actions("***code***"), (QStringList{"", ""}));
    EXPECT_EQ(TagScript::actions("a***CODE***b"), QStringList{"a***CODE***b"})
        << "the marker is matched with its case";
}
