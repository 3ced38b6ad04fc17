#include "webengine/EngineBrowser.h"

#include "webengine/RequestGate.h"

#include <QOpenGLContext>
#include <QWebEngineSettings>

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

EngineBrowser::EngineBrowser(QWidget* parent)
    : QWebEngineView(parent), m_gate(new RequestGate(this)) {
    // The gate sees this view's requests only, so views of one page can differ.
    page()->setUrlRequestInterceptor(m_gate);
    const auto changed = [this] {
        if (m_changed) m_changed();
    };
    connect(this, &QWebEngineView::urlChanged, this, changed);
    connect(this, &QWebEngineView::loadProgress, this, changed);
}

EngineBrowser::~EngineBrowser() {
    // The page outlives this body; no request may reach the gate once it is going.
    page()->setUrlRequestInterceptor(nullptr);
}

void EngineBrowser::setRequestRule(std::function<bool(const QUrl&)> allows) {
    // Without a rule a local page may also embed and fetch web content, as any page may; with
    // one the engine keeps its own refusal of that as well, so the rule is not the only guard.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, !allows);
    m_gate->setRule(std::move(allows));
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
