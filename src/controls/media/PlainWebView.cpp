/*
 * Fills a control with one browser widget, taken from the web module once at construction.
 */
#include "controls/media/PlainWebView.h"

#include "controls/media/WebAddressUrl.h"
#include "controls/media/WebEngineModule.h"

namespace korvane {

PlainWebView::PlainWebView(QWidget* parent) : Control(parent) {
    m_engine = WebEngineModule::shared().createBrowser(this);
    // A plain widget stands in when there is no engine, so Navigate and resizeEvent can use
    // m_browser without a null check.
    m_browser = m_engine != nullptr ? m_engine->widget() : new QWidget(this);
    setAutoFillBackground(true);
}

void PlainWebView::Navigate(const QString& url) {
    if (url.isEmpty()) {
        m_browser->hide();
        return;
    }
    if (m_engine != nullptr) m_engine->setUrl(WebAddressUrl::fromText(url));
    m_browser->show();
}

void PlainWebView::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    m_browser->setGeometry(rect());
}

} // namespace korvane
