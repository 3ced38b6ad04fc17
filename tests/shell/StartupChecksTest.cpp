/*
 * Checks how the start reads its display mode and requirements files and how it judges a machine
 * against the requirements. Each input is written to a temporary folder and parsed from there; the
 * machine's version and memory are passed in as text, so the results do not depend on the computer
 * running the test.
 */
#include "shell/StartupChecks.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(StartupChecks, DisplayModeFile) {
    // A mode needs two usable numbers: "1024" lacks the height, and "0#768" is refused for its
    // zero width although the height is good.
    const struct {
        const char* content;
        std::optional<QSize> mode;
    } cases[] = {
        {"1024#768", QSize(1024, 768)},
        {"1024\r\n#768\r\n", QSize(1024, 768)}, // a field may go on on the next line
        {"1,024#768", QSize(1024, 768)},        // an unquoted comma disappears
        {"0#768", std::nullopt},
        {"1024", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
    };
    TempFolder dir;
    for (const auto& c : cases)
        EXPECT_EQ(StartupChecks::displayMode(dir.write("scr.res", c.content)), c.mode) << c.content;
    EXPECT_EQ(StartupChecks::displayMode(dir.file("none.res")), std::nullopt);
}

TEST(StartupChecks, RequirementsFileAndChecks) {
    TempFolder dir;
    // This has to run before data.req is written below, as it checks the answer for a file that
    // does not exist.
    EXPECT_FALSE(StartupChecks::requirements(dir.file("data.req")));

    // The fields are version, version message, memory and memory message, in that order.
    const auto required =
        StartupChecks::requirements(dir.write("data.req", "6.1#Needs Windows 7#1024#Needs 1 GB"));
    ASSERT_TRUE(required);
    EXPECT_EQ(required->minimumVersion, 6.1);
    EXPECT_EQ(required->minimumMemory, 1024);
    // An empty result means that the machine passes; a failed check returns the message and title
    // to show.
    EXPECT_EQ(StartupChecks::check(*required, "6.3", "4096"), std::nullopt);

    const auto old = StartupChecks::check(*required, "5.1", "4096");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->message, "Needs Windows 7");
    EXPECT_EQ(old->title, "Operating System");
    const auto small = StartupChecks::check(*required, "6.3", "512");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->title, "Physical Memory");
    EXPECT_TRUE(StartupChecks::check(*required, "", "4096")) << "an unreadable version fails";
    EXPECT_TRUE(StartupChecks::check(*required, "6.3", "")) << "no memory figure fails";
    // 512 is below the 1024 required, so this fails whether the unit is ignored or spoils the
    // number.
    EXPECT_TRUE(StartupChecks::check(*required, "6.3", "512 KB"));

    // Only a version: the memory test passes with its minimum of 0 as long as a figure exists.
    const auto versionOnly = StartupChecks::requirements(dir.write("v.req", "5.1#text"));
    ASSERT_TRUE(versionOnly);
    EXPECT_EQ(StartupChecks::check(*versionOnly, "6.3", "1.5"), std::nullopt);

    // A message with a comma loses it unless the item is quoted.
    EXPECT_EQ(StartupChecks::requirements(dir.write("c.req", "9#Sorry, too old"))->versionMessage,
              "Sorrytoo old")
        << "the blank after it goes too";
    // The quotes enclose the whole item, number and separator included, and are themselves not
    // part of the message.
    EXPECT_EQ(
        StartupChecks::requirements(dir.write("q.req", "\"9#Sorry, too old\""))->versionMessage,
        "Sorry, too old");
}
