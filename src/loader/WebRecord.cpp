#include "controls/media/MediaAddress.h"
#include "core/Conversions.h"
#include "loader/ElementSteps.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

#include <QGuiApplication>

namespace korvane::RecordKinds {

void web(PageSurface& window, PageObjectRecord& record) {
    // Without a web component, or without a display the browser can draw on, the page leaves
    // its web views out and keeps working.
    if (!WebView::available()) return;
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal") return;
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
