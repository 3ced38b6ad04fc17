#include "controls/media/PlainWebView.h"

#include "controls/media/WebAddressUrl.h"

#ifdef KORVANE_HAVE_WEBENGINE
#include <QWebEngineView>
#endif

namespace korvane {

PlainWebView::PlainWebView(QWidget* parent) : Control(parent) {
#ifdef KORVANE_HAVE_WEBENGINE
    m_browser = new QWebEngineView(this);
#else
    m_browser = new QWidget(this);
#endif
    setAutoFillBackground(true);
}

void PlainWebView::Navigate(const QString& url) {
    if (url.isEmpty()) {
        m_browser->hide();
        return;
    }
#ifdef KORVANE_HAVE_WEBENGINE
    static_cast<QWebEngineView*>(m_browser)->setUrl(WebAddressUrl::fromText(url));
#endif
    m_browser->show();
}

void PlainWebView::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    m_browser->setGeometry(rect());
}

} // namespace korvane
