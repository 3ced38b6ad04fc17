// The browser engine as the program meets it: a disc without a web page starts without the
// engine and without the OpenGL driver the engine draws with, and the first page with a web view
// opens the engine without a word of complaint on the program's error output.

#include "controls/media/WebEngineModule.h"
#include "support/TestSupport.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/PageProject.h"
#include "support/ui/WindowManagerRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int kShowMs = 60000;

QString formRecord(const QString& caption) {
    return record({"Form", caption, "16777215**qk**255**qk**0**qk**0**qk**0", "0", "0", "4500",
                   "6000", "0", "0", "0", "", "0", "0", ""});
}

// The runtime and its web module beside the disc's archive, as on a disc.
void placeRuntime(const PageProject& project) {
    const QString folder = project.folder();
    const QString executable = QStringLiteral(KORVANE_EXECUTABLE);
    const QString module =
        QFileInfo(executable).dir().filePath(QLatin1String(WebEngineModule::kFileName));
    for (const QString& file : {executable, module}) {
        const QString target = QDir(folder).filePath(QFileInfo(file).fileName());
        const bool linked =
            ::link(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0;
        if (!linked) {
            ASSERT_TRUE(QFile::copy(file, target)) << qPrintable(file);
        }
    }
}

// The runtime of a disc, started as a user starts it, with its error output kept.
class RunningDisc {
  public:
    explicit RunningDisc(const PageProject& project) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", m_runtimeDir.path());
        // The engine refuses its sandbox for the administrator, and the runtime then leaves web
        // views out.
        if (::geteuid() == 0) environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        m_program.setProcessEnvironment(environment);
        m_program.setWorkingDirectory(project.folder());
        m_program.start(project.folder() + "/korvane", {});
    }
    ~RunningDisc() { end(); }

    // Whether a window of that title is on the screen (the search waits for it).
    bool shows(const QString& title) {
        if (!m_program.waitForStarted(30000)) return false;
        return !waitProgramWindow(m_program.processId(), title, kShowMs).isEmpty();
    }
    // The files the process has mapped.
    QByteArray maps() const {
        QFile file(QStringLiteral("/proc/%1/maps").arg(m_program.processId()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray end() {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(10000);
        }
        m_errors += m_program.readAllStandardError();
        return m_errors;
    }

  private:
    TempFolder m_runtimeDir;
    QProcess m_program;
    QByteArray m_errors;
};

bool mapsOpenGlDriver(const QByteArray& maps) {
    return maps.contains("_dri.so") || maps.contains("libLLVM");
}

class WebEngineStartWithManager : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
        if (!QFile::exists(QFileInfo(QStringLiteral(KORVANE_EXECUTABLE))
                               .dir()
                               .filePath(QLatin1String(WebEngineModule::kFileName)))) {
#ifdef KORVANE_REQUIRE_WEBENGINE
            FAIL() << "this build requires the web module";
#else
            GTEST_SKIP() << "built without the web module";
#endif
        }
    }
};

} // namespace

TEST(WebEngineStartUnderWindowManager, RunsTheProgramCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("WebEngineStartWithManager.*");
}

TEST_F(WebEngineStartWithManager, APageWithoutAWebViewLeavesTheEngineAndOpenGlOut) {
    PageProject project;
    project.page("1",
                 {formRecord("Plain start"),
                  record({"obj2", "1", "A plain page", "300", "300", "450", "4500", "", "0", "",
                          "16777215", "1", "0**qk**0", "12**qk**DejaVu Sans**qk**False**qk**0"})});
    project.build();
    placeRuntime(project);
    if (HasFatalFailure()) return;
    RunningDisc disc(project);
    ASSERT_TRUE(disc.shows("Plain start")) << "the page never showed";
    const QByteArray maps = disc.maps();
    ASSERT_FALSE(maps.isEmpty());
    EXPECT_FALSE(maps.contains("WebEngine"));
    EXPECT_FALSE(maps.contains(WebEngineModule::kFileName));
    EXPECT_FALSE(mapsOpenGlDriver(maps));
}

TEST_F(WebEngineStartWithManager, TheFirstWebPageOpensTheEngineWithoutWarnings) {
    PageProject project;
    project.page(
        "1", {formRecord("Web start"), record({"web", "1", "0", "300", "300", "2400", "4500",
                                               "Data\\web\\index.html", "0", "", "", "", "", ""})});
    project.build();
    project.dataFile("web/index.html", "<html><head><title>Local</title></head>"
                                       "<body><h1>A local page</h1></body></html>");
    placeRuntime(project);
    if (HasFatalFailure()) return;
    RunningDisc disc(project);
    ASSERT_TRUE(disc.shows("Web start")) << "the page never showed";
    // The engine is opened while the page is built, before the window shows.
    ASSERT_TRUE(disc.maps().contains("libQt6WebEngineCore")) << "no web view was made";
    const QByteArray errors = disc.end();
    EXPECT_FALSE(errors.contains("AA_ShareOpenGLContexts")) << errors.constData();
    EXPECT_FALSE(errors.contains("initialized from a plugin")) << errors.constData();
}
