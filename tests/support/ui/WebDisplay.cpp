#include "support/ui/WebDisplay.h"

#include "controls/media/WebEngineModule.h"
#include "controls/media/WebView.h"
#include "support/MediaFixtures.h"
#include "support/ui/TestDisplay.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>

namespace korvane::test {

namespace {
const char* const kDisplayVariable = "KORVANE_WEB_DISPLAY";
// The browser engine starts slowly on a loaded machine; the copy's cases wait for their events.
constexpr int kWebRunMs = 300000;
// How long a page of the disc may take to show in the browser.
constexpr int kPageWaitMs = 30000;
} // namespace

bool onWebDisplay() {
    return qEnvironmentVariableIsSet(kDisplayVariable);
}

WebDisplayRun runOnWebDisplay(const QString& filter, const QString& moduleFolder) {
    WebDisplayRun run;
    const auto cannotRun = [&run](const char* why) {
#ifdef KORVANE_REQUIRE_WEBENGINE
        run.output = QByteArray(why) + " (this build requires the browser engine)";
#else
        run.skipped = QLatin1String(why);
#endif
        return run;
    };
    // Only the copy on the web display opens the module.
    if (moduleFolder.isEmpty() && !WebEngineModule::shared().present())
        return cannotRun("built without the web module");
    TestDisplay display;
    if (!display.start(QSize(1024, 768))) return cannotRun(qPrintable(display.error()));
    QProcess child;
    QProcessEnvironment env = display.environment();
    env.insert(kDisplayVariable, QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
               QStringLiteral("--no-sandbox --disable-gpu"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    if (!moduleFolder.isEmpty())
        env.insert(QStringLiteral("KORVANE_TEST_WEB_MODULE_DIR"), moduleFolder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForFinished(kWebRunMs)) {
        child.kill();
        child.waitForFinished(5000);
        run.output = child.readAll() + "\n(the display tests did not finish in time)";
        return run;
    }
    run.output = child.readAll();
    run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                 run.output.contains("[  PASSED  ]") && !run.output.contains("[  FAILED  ]") &&
                 !run.output.contains("Running 0 tests");
    return run;
}

bool showsPage(WebView& view, const QString& title) {
    if (!WebView::available()) return false;
    return waitUntil([&] { return view.pageTitle() == title; }, kPageWaitMs);
}

bool loadsPage(WebView& view, const std::function<void()>& step, const QString& title) {
    if (!WebView::available() || view.browser() == nullptr) return false;
    // The browser's class lives in the engine's module, so its signal is named, not linked.
    QSignalSpy finished(view.browser(), SIGNAL(loadFinished(bool)));
    if (!finished.isValid()) return false;
    step();
    const auto finishedWell = [&] {
        for (const QList<QVariant>& arguments : finished)
            if (arguments.value(0).toBool()) return true;
        return false;
    };
    return waitUntil([&] { return finishedWell() && view.pageTitle() == title; }, kPageWaitMs);
}

} // namespace korvane::test
