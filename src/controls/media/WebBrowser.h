#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace korvane {

// The browser inside a web view, as the runtime sees it. The browser engine lives in a module of
// its own that is opened only when a page first needs a browser, so the runtime starts without
// the engine's libraries; this interface is all that crosses between the two.
class WebBrowser {
  public:
    // Raised when the module and the runtime disagree on this interface: the module is refused.
    static constexpr int kInterfaceVersion = 2;

    virtual ~WebBrowser() = default;

    // The browser's widget, a child of the parent it was made for, which owns it (and this).
    virtual QWidget* widget() = 0;
    virtual void setUrl(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    // Called whenever the shown address changes or loading makes progress.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
    // The rule every request of this browser passes before it is sent: pages, frames, images,
    // scripts, style sheets, fonts, media, fetches and sockets alike. A request the rule refuses
    // is never made (a refused page shows the browser's own error page). An empty rule lets
    // every request through, and local pages may then embed and fetch web content too.
    virtual void setRequestRule(std::function<bool(const QUrl&)> allows) = 0;
};

} // namespace korvane

// The module's two entry points, looked up by name when it is opened.
extern "C" {
using KorvaneWebInterfaceVersion = int (*)();
using KorvaneWebBrowserNew = korvane::WebBrowser* (*)(QWidget* parent);
}
