#include "controls/media/MediaAddress.h"
#include "core/Conversions.h"
#include "loader/ElementSteps.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

#include <QGuiApplication>

#include <unistd.h>

namespace korvane::RecordKinds {

namespace {

// Whether a browser can run here: a display it can draw on, its sandbox, and the web module.
// The browser refuses to start its sandbox for the administrator and ends the whole program
// then, so an administrator's run leaves web views out unless the sandbox was switched off on
// purpose.
// The web module is opened last, so that a run where no browser could start never opens it.
bool browserCanRun() {
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal") return false;
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") &&
        !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(u"--no-sandbox"))
        return false;
    return WebView::available();
}

} // namespace

void web(PageSurface& window, PageObjectRecord& record) {
    // Where no browser can run the page leaves its web views out and keeps working.
    if (!browserCanRun()) return;
    WebView* view = ElementSteps::element(window.webViews(), record.index());
    if (view == nullptr) return;
    using namespace ElementSteps;
    view->setToolTipText(record.text());
    geometry(*view, record);
    view->setTag(record.param(8));
    // The address mode: 1 a complete address, 0 and 2 a file under the application folder;
    // any other mode opens nothing.
    if (const auto mode = conv::toInteger(view->ToolTipText())) {
        if (*mode == 1)
            view->Navigate(view->Tag());
        else if (*mode == 0 || *mode == 2)
            view->Navigate(MediaAddress::programFile(window.appFolder.Text(), view->Tag()));
    }
    applyProperty(*view, "Value", record.param(9));
    view->setVisibleValue(true);
}

} // namespace korvane::RecordKinds
