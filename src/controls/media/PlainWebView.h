#pragma once

#include "toolkit/Control.h"

namespace korvane {

// A bare web frame that fills itself with a browser: Navigate shows an address, and an empty
// address only hides the browser.
class PlainWebView : public Control {
    Q_OBJECT
  public:
    explicit PlainWebView(QWidget* parent = nullptr);

    void Navigate(const QString& url);
    QWidget* browser() const { return m_browser; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* m_browser;
};

} // namespace korvane
