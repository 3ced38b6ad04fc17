#pragma once

#include "toolkit/Control.h"

#include <QStringList>

#include <cstdint>

class QComboBox;
class QToolButton;

namespace korvane {

class PropertyBag;
class WebBrowser;

// A page's web frame: a browser with a small toolbar of its own (an address box, Back,
// Forward, Stop, Refresh and Go). Positions inside are twips. The browser comes from the web
// module, opened with the first web view; without it (available() false) the page leaves these
// objects out, and a view made anyway shows an empty frame.
class WebView : public Control {
    Q_OBJECT
  public:
    static constexpr float kAddressHeight = 360;
    static constexpr float kToolbarCover = 370;

    // Opens the web module on first call; false when it is missing or cannot be opened.
    static bool available();

    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // An address, or a file path of this system or of the project (resolved by the platform's
    // path resolver); "" shows an empty page.
    void Navigate(const QString& url);
    // The toolbar setting: 1 lets the browser cover the toolbar row, 0 puts it below; other
    // values change nothing.
    int16_t Value() const { return m_value; }
    void setValue(int16_t value);
    void GoBack();
    void GoForward();
    void GoHome();
    void Refresh();
    void Stopbrow();

    // Offline, the view loads only what the disc holds: its own files and the pages' inline
    // content; every other request (web addresses, files elsewhere) is refused before it is
    // sent, and a refused page shows the browser's error page. Online, everything loads, and
    // the disc's pages may embed web content too. A view starts offline.
    bool isOffline() const { return m_offline; }
    void setOffline(bool offline);

    // What the browser shows now (its address), "" without a browser.
    QString currentAddress() const;
    // The title of the shown page, "" without a browser.
    QString pageTitle() const;
    QComboBox& addressBox() { return *m_address; }
    QWidget* browser() const { return m_browser; }
    // The browser's place in twips.
    float browserTop() const { return m_browserTop; }
    float browserHeight() const { return m_browserHeight; }

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layoutBrowser();
    void placeBrowser();
    void goFromAddressBox();
    void followBrowser();

    WebBrowser* m_engine = nullptr; // owned by its widget, a child of this view
    QWidget* m_browser;
    QComboBox* m_address;
    QToolButton* m_buttons[5];
    int16_t m_value = 0;
    bool m_offline = false;
    float m_browserTop = kAddressHeight;
    float m_browserHeight = 0;
};

} // namespace korvane
