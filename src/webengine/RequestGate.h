#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>

namespace korvane {

// Holds back the requests of one browser page that its rule refuses, before they are sent.
class RequestGate : public QWebEngineUrlRequestInterceptor {
  public:
    explicit RequestGate(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

    // An empty rule lets every request through.
    void setRule(std::function<bool(const QUrl&)> allows) { m_allows = std::move(allows); }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  private:
    std::function<bool(const QUrl&)> m_allows;
};

} // namespace korvane
