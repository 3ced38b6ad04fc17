#include "shell/MainWindow.h"
#include "shell/StartupWindow.h"

#include "services/FontInstaller.h"
#include "toolkit/WidgetPlatformServices.h"

#include "ShellProject.h"
#include "support/RecordingServices.h"
#include "support/ui/RenamedFont.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Records what a start asks of the system, except fonts: those are registered with the running
// program's font database, as the program does.
class FontRegisteringServices : public RecordingServices {
  public:
    bool registerFont(const QString& nativePath) override {
        RecordingServices::registerFont(nativePath);
        return m_program.registerFont(nativePath);
    }

  private:
    WidgetPlatformServices m_program;
};

// The fonts folder of the user, made private to the test.
class ScopedFontsFolder {
  public:
    ScopedFontsFolder() { FontInstaller::setFontsFolderForTesting(m_folder.path()); }
    ~ScopedFontsFolder() { FontInstaller::setFontsFolderForTesting(QString()); }

  private:
    TempFolder m_folder;
};

QString labelWithFont(int index, const QString& font) {
    return record({"obj2", QString::number(index), "Korvane", "300",
                   QString::number(150 + 700 * index), "600", "4000", "", "1", "", "16777215", "0",
                   "0**qk**0", "20**qk**" + font + "**qk**False**qk**0"});
}

} // namespace

// A font of the project's "Data\Fonts" folder is installed by the start and serves a label of
// the first page that names it; a label naming a font nobody has keeps the default face.
TEST(ProjectFontPage, ALabelDrawsInTheProjectsFont) {
    const QByteArray font = renamedFont("Korvane Pge");
    ASSERT_FALSE(font.isEmpty()) << "the test needs an installed DejaVu Sans (scripts/setup)";
    ASSERT_FALSE(QFontDatabase::families().contains("Korvane Pge"));
    FontRegisteringServices services;
    ScopedServices installed(services);
    ScopedFontsFolder fonts;
    PageProject project;
    project.dataFile("Fonts/korvpage.ttf", font);
    project.page("1", {formRecord("Fonts"), labelWithFont(1, "Korvane Pge"),
                       labelWithFont(2, "Korvane Nne")});
    project.build();

    MainWindow window;
    StartupWindow startup([&window] { window.Load(); });
    startup.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_EQ(services.fonts.size(), 1u);
    EXPECT_EQ(QFontInfo(window.labels(1)->font()).family(), "Korvane Pge");
    EXPECT_NE(QFontInfo(window.labels(2)->font()).family(), "Korvane Pge");
}
