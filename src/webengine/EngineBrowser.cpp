#include "webengine/EngineBrowser.h"

#include <QOpenGLContext>

// The engine's own start-up step: it makes the OpenGL context that its views share with the
// program and marks the application as sharing contexts. Linked into the program, the engine
// runs it as the application starts; opened later, it only warns, and its first view would then
// look for a shared context that does not exist.
namespace QtWebEngineCore {
void initialize();
} // namespace QtWebEngineCore

namespace korvane {

namespace {

void prepareEngine() {
    if (QOpenGLContext::globalShareContext() == nullptr) QtWebEngineCore::initialize();
}

} // namespace

EngineBrowser::EngineBrowser(QWidget* parent) : QWebEngineView(parent) {
    const auto changed = [this] {
        if (m_changed) m_changed();
    };
    connect(this, &QWebEngineView::urlChanged, this, changed);
    connect(this, &QWebEngineView::loadProgress, this, changed);
}

void EngineBrowser::setChangeHandler(std::function<void()> handler) {
    m_changed = std::move(handler);
}

} // namespace korvane

extern "C" {

__attribute__((visibility("default"))) int korvane_web_interface_version() {
    return korvane::WebBrowser::kInterfaceVersion;
}

__attribute__((visibility("default"))) korvane::WebBrowser*
korvane_web_browser_new(QWidget* parent) {
    static const bool prepared = (korvane::prepareEngine(), true);
    Q_UNUSED(prepared);
    return new korvane::EngineBrowser(parent);
}
}
