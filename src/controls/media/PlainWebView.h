#pragma once

#include "toolkit/Control.h"

namespace korvane {

class WebBrowser;

// A bare web frame that fills itself with a browser: Navigate shows an address, and an empty
// address only hides the browser. The browser comes from the web module; without it the frame
// stays empty.
class PlainWebView : public Control {
    Q_OBJECT
  public:
    explicit PlainWebView(QWidget* parent = nullptr);

    void Navigate(const QString& url);
    QWidget* browser() const { return m_browser; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    WebBrowser* m_engine = nullptr; // owned by its widget, a child of this view
    QWidget* m_browser;
};

} // namespace korvane
