#pragma once

#include "controls/media/WebBrowser.h"

#include <QWebEngineView>

namespace korvane {

class RequestGate;

// The web view's browser on Qt WebEngine. It is built into the web module only, the one target
// that links the engine.
class EngineBrowser : public QWebEngineView, public WebBrowser {
  public:
    explicit EngineBrowser(QWidget* parent);
    ~EngineBrowser() override;

    QWidget* widget() override { return this; }
    void setUrl(const QUrl& url) override { QWebEngineView::setUrl(url); }
    QUrl url() const override { return QWebEngineView::url(); }
    QString title() const override { return QWebEngineView::title(); }
    void back() override { QWebEngineView::back(); }
    void forward() override { QWebEngineView::forward(); }
    void reload() override { QWebEngineView::reload(); }
    void stop() override { QWebEngineView::stop(); }
    void setChangeHandler(std::function<void()> handler) override;
    void setRequestRule(std::function<bool(const QUrl&)> allows) override;

  private:
    std::function<void()> m_changed;
    RequestGate* m_gate; // a child of this view
};

} // namespace korvane
