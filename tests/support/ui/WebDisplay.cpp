#include "support/ui/WebDisplay.h"

#include "controls/media/WebEngineModule.h"
#include "controls/media/WebView.h"
#include "support/ChildCopyRun.h"
#include "support/MediaFixtures.h"
#include "support/ui/TestDisplay.h"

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
    QProcessEnvironment env = display.environment();
    env.insert(kDisplayVariable, QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
               QStringLiteral("--no-sandbox --disable-gpu"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    if (!moduleFolder.isEmpty())
        env.insert(QStringLiteral("KORVANE_TEST_WEB_MODULE_DIR"), moduleFolder);
    const ChildCopyRun copy = runChildCopy(filter, env, kWebRunMs);
    run.output = copy.output;
    run.passed = copy.passed();
    if (!run.passed) run.output += "\n(" + copy.failure.toUtf8() + ")";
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
