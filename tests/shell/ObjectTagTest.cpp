#include "shell/ObjectTag.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(ObjectTagTest, ClickAndHoverScripts) {
    struct Case {
        const char* tag;
        const char* click;
        const char* hover;
    };
    const Case cases[] = {
        {"", "", ""},
        {"a***code***b", "a***code***b", ""},
        {"a*#Over#*h", "a", "h"},
        {"a*#Over#*", "a", ""},
        // An empty click part runs nothing on a click; the hover part stays the hover's.
        {"*#Over#*h1***code***h2", "", "h1***code***h2"},
        // Only the first two pieces count.
        {"a*#Over#*h*#Over#*x", "a", "h"},
        // The marker is matched with its case.
        {"a*#over#*h", "a*#over#*h", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ObjectTag::clickScript(c.tag), c.click) << c.tag;
        EXPECT_EQ(ObjectTag::hoverScript(c.tag), c.hover) << c.tag;
    }
}
