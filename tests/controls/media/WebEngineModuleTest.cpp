#include "controls/media/WebEngineModule.h"
#include "support/LoadedLibraries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A module that is missing, that the system cannot open, or whose engine lacks a function it
// calls, leaves web views without a browser (the path of a machine without a web component) and
// never takes the program down.
TEST(WebEngineModule, MissingOrBrokenModulesGiveNoBrowser) {
    QTemporaryDir empty;
    QTemporaryDir broken;
    QTemporaryDir truncated;
    const auto write = [](const QTemporaryDir& dir, const QByteArray& bytes) {
        QFile file(QDir(dir.path()).filePath(QLatin1String(WebEngineModule::kFileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(broken, QByteArray(4096, 'x'));
    // An ELF header that claims more than the file holds.
    write(truncated, QByteArray("\x7f"
                                "ELF\x02\x01\x01",
                                7) +
                         QByteArray(57, '\xff'));
    QDir(empty.path()).mkdir(QLatin1String(WebEngineModule::kFileName)); // a folder of that name

    const struct {
        const char* what;
        QStringList folders;
        bool present;
    } cases[] = {
        {"no folder", {}, false},
        {"empty folder name", {QString()}, false},
        {"a folder that does not exist", {empty.filePath("missing")}, false},
        {"a folder, not a file, of the module's name", {empty.path()}, false},
        {"a file that is no library", {broken.path()}, true},
        {"a truncated library", {truncated.path()}, true},
        // It would end the program with a symbol lookup error at its first browser.
        {"a module whose engine lacks a function it calls",
         {QStringLiteral(KORVANE_UNRESOLVED_WEB_MODULE_DIR)},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WebEngineModule module(c.folders);
        EXPECT_EQ(module.present(), c.present);
        QWidget parent;
        EXPECT_FALSE(module.load());
        EXPECT_FALSE(module.load()); // the failure is remembered
        EXPECT_EQ(module.createBrowser(&parent), nullptr);
        EXPECT_TRUE(parent.children().isEmpty());
    }
    EXPECT_FALSE(test::LoadedLibraries::contains(QLatin1String(WebEngineModule::kFileName)));
}

// The runtime's module is found in the program's folders without being opened.
TEST(WebEngineModule, TheSharedModuleIsFoundButNotOpenedByLookingForIt) {
#ifdef KORVANE_REQUIRE_WEBENGINE
    ASSERT_TRUE(WebEngineModule::shared().present()) << "this build requires the web module";
#else
    if (!WebEngineModule::shared().present()) GTEST_SKIP() << "built without the web module";
#endif
    EXPECT_FALSE(test::LoadedLibraries::contains(QStringLiteral("libQt6WebEngineCore")));
    EXPECT_FALSE(test::LoadedLibraries::contains(QLatin1String(WebEngineModule::kFileName)));
}

} // namespace
} // namespace korvane
