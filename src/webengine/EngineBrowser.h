#pragma once

#include "controls/media/WebBrowser.h"

#include <QWebEngineView>

namespace korvane {

// The web view's browser on Qt WebEngine. It is built into the web module only, the one target
// that links the engine.
class EngineBrowser : public QWebEngineView, public WebBrowser {
  public:
    explicit EngineBrowser(QWidget* parent);

    QWidget* widget() override { return this; }
    void setUrl(const QUrl& url) override { QWebEngineView::setUrl(url); }
    QUrl url() const override { return QWebEngineView::url(); }
    QString title() const override { return QWebEngineView::title(); }
    void back() override { QWebEngineView::back(); }
    void forward() override { QWebEngineView::forward(); }
    void reload() override { QWebEngineView::reload(); }
    void stop() override { QWebEngineView::stop(); }
    void setChangeHandler(std::function<void()> handler) override;

  private:
    std::function<void()> m_changed;
};

} // namespace korvane
