/*
 * Checks services that reach into the system: the memory figure, switching the display mode and
 * installing fonts. Each test replaces the system's side with something it controls, such as a
 * written memory file, FakeModes or a temporary fonts folder. Those replacements are set through
 * static functions and outlive the test object, so each test puts the normal setting back at its
 * end.
 */
#include "services/DisplayModes.h"
#include "services/DisplayResolution.h"
#include "services/FontInstaller.h"
#include "services/SystemInfo.h"

#include "support/RecordingServices.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

// Below 1024 the number keeps its "KB" unit; from there it is divided by 1024 and rounded to at
// most three decimals, without a unit. 8281572 / 1024 = 8087.4727 gives "8087.473", and 1073741823
// rounds up to "1048576". From 1073741824 (2^30) the number comes back undivided.
TEST(SystemInfo, FormatKiloBytes) {
    const struct {
        int32_t kb;
        const char* text;
    } cases[] = {
        {0, "0 KB"},           {1023, "1023 KB"},       {1024, "1"},
        {1536, "1.5"},         {4194304, "4096"},       {16777216, "16384"},
        {8281572, "8087.473"}, {1073741823, "1048576"}, {1073741824, "1073741824"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemInfo::FormatKiloBytes(c.kb).toStdString(), c.text) << c.kb;
}

TEST(SystemInfo, GatherReadsTheSystemsMemoryFigure) {
    TempFolder dir;
    SystemInfo::setMemInfoPathForTesting(
        dir.write("meminfo", "MemTotal:        4194304 kB\nMemFree: 12 kB\n"));
    SystemInfo::GatherSystemInfo();
    EXPECT_EQ(SystemInfo::TotalVisibleMemory(), "4096");
    SystemInfo::setMemInfoPathForTesting(dir.write("broken", "nothing useful\n"));
    SystemInfo::GatherSystemInfo();
    EXPECT_EQ(SystemInfo::TotalVisibleMemory(), "")
        << "a failed gathering leaves the earlier value";
    SystemInfo::setMemInfoPathForTesting("/proc/meminfo");
    SystemInfo::GatherSystemInfo();
    EXPECT_GT(SystemInfo::TotalVisibleMemory().toDouble(), 0);
}

namespace {

// A display that lives in memory: apply() always succeeds, makes the mode current and records it,
// so a test can see both the final mode and whether any switch was tried.
struct FakeModes : DisplayModes {
    QSize mode{1920, 1080};
    QList<QSize> offered{{1920, 1080}, {1024, 768}, {800, 600}};
    QList<QSize> applied;
    std::optional<QSize> current() override { return mode; }
    bool offers(QSize m) override { return offered.contains(m); }
    bool apply(QSize m) override {
        applied << m;
        mode = m;
        return true;
    }
};

} // namespace

TEST(DisplayResolution, SwitchesOnlyToOfferedModesAndPutsTheFirstModeBack) {
    FakeModes fake;
    DisplayModes::install(&fake);
    EXPECT_EQ(DisplayResolution::ChangeDisplayMode(1234, 567, 32), -2);
    EXPECT_TRUE(fake.applied.isEmpty()) << "a mode the display cannot show changes nothing";
    DisplayResolution::SetScreenResolution(1024, 768);
    // Two switches in a row, so that restoring has to skip 1024x768 and return to 1920x1080.
    DisplayResolution::SetScreenResolution(800, 600);
    EXPECT_EQ(fake.mode, QSize(800, 600));
    DisplayResolution::RestoreDisplayMode();
    EXPECT_EQ(fake.mode, QSize(1920, 1080)) << "the mode before the first switch comes back";
    // Cleared so that only the second restore counts: with the first mode already back, it must
    // not apply anything.
    fake.applied.clear();
    DisplayResolution::RestoreDisplayMode();
    EXPECT_TRUE(fake.applied.isEmpty());
    // The fake is a local object, so it has to be uninstalled before it goes out of scope and
    // leaves a dangling pointer.
    DisplayModes::install(nullptr);
}

TEST(FontInstaller, PropertiesAreTrimmedAndThePathEndsWithABackslash) {
    FontInstaller font;
    font.setSourceFolder("  C:\\fonts ");
    EXPECT_EQ(font.sourceFolder(), "C:\\fonts\\");
    font.setSourceFolder("C:\\fonts\\");
    EXPECT_EQ(font.sourceFolder(), "C:\\fonts\\");
    font.setFontFile(" arial.ttf ");
    EXPECT_EQ(font.fontFile(), "arial.ttf");
}

TEST(FontInstaller, InstallsForTheUserAndNeverReplacesAnotherFont) {
    TempFolder project;
    TempFolder fonts;
    RecordingServices services;
    ScopedServices installed(services);
    FontInstaller::setFontsFolderForTesting(fonts.path() + "/fonts");
    // Stored as "Data/Fonts" but asked for below as "\data\fonts", so the lookup has to accept
    // backslashes and ignore case.
    project.write("Data/Fonts/Nice.ttf", "project font");
    project.write("Data/Fonts/Taken.ttf", "project's taken");
    fonts.write("fonts/Taken.ttf", "someone else's font");

    auto install = [&](const QString& name) {
        FontInstaller font;
        font.setSourceFolder(project.path() + "\\data\\fonts");
        font.setFontFile(name);
        font.install();
    };
    install("Nice.ttf");
    EXPECT_EQ(readFile(fonts.file("fonts/Nice.ttf")), "project font");
    install("Taken.ttf");
    EXPECT_EQ(readFile(fonts.file("fonts/Taken.ttf")), "someone else's font");
    install("Missing.ttf");
    install("");

    // The missing file and the empty name register nothing. ASSERT stops the test here if the
    // count is wrong, before the entries are indexed.
    ASSERT_EQ(services.fonts.size(), 2u);
    EXPECT_EQ(services.fonts[0], fonts.file("fonts/Nice.ttf"));
    EXPECT_EQ(services.fonts[1], project.file("Data/Fonts/Taken.ttf"))
        << "used from the project instead";
    FontInstaller::setFontsFolderForTesting({});
}
