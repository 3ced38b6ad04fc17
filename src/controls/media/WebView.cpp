/*
 * A browser control with an address box and five buttons laid over it. Buttons, address box and
 * property table all call the same methods, which pass the command to the engine; address changes
 * come back through the engine's change handler and focus events, which rewrite the address box.
 * Without the web module the engine is null and a plain widget takes the browser's place, so
 * engine calls are guarded while layout code is not. Positions and sizes are kept in twips and
 * become pixels only when a widget is placed.
 */
#include "controls/media/WebView.h"

#include "controls/media/OfflineRequestRule.h"
#include "controls/media/WebAddressUrl.h"
#include "controls/media/WebEngineModule.h"
#include "core/PathResolver.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/Twips.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace korvane {

namespace {

// In twips, 1440 to the inch: 375 is 25 pixels at 96 dots per inch.
constexpr float kButtonSize = 375;
constexpr float kGoWidth = 340;
constexpr float kGoHeight = 320;
constexpr float kGoTop = 20;

// Positions and lengths go through different conversions, so the width is converted by itself and
// not as the difference of two converted edges.
QRect twipsRect(float left, float top, float width, float height) {
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toSide(width),
                 Twips::toSide(height));
}

} // namespace

// Asking opens the module, not just looks for its file, so the first call can be slow; later calls
// get the stored result.
bool WebView::available() {
    return WebEngineModule::shared().load();
}

// The address box is made in the initializer list because the change handler writes to it. The
// buttons must exist before layoutBrowser(), which places the Go button.
WebView::WebView(QWidget* parent) : Control(parent), m_address(new QComboBox(this)) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_engine = WebEngineModule::shared().createBrowser(this);
    if (m_engine != nullptr) {
        m_browser = m_engine->widget();
        m_engine->setChangeHandler([this] { followBrowser(); });
    } else {
        m_browser = new QWidget(this);
    }
    // Lets eventFilter() see the browser widget gain the focus.
    m_browser->installEventFilter(this);
    m_address->setEditable(true);
    // goFromAddressBox() adds the entries itself; the combo box must not insert its own on Enter.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    QFont tahoma("Tahoma");
    tahoma.setPointSizeF(9.75);
    m_address->setFont(tahoma);
    // The combo box takes the key first and hands it to its edit field directly, past any
    // event filter of the field, so Enter is taken from the field's own signal.
    connect(m_address->lineEdit(), &QLineEdit::returnPressed, this, &WebView::goFromAddressBox);

    // The order is fixed: the geometry calls below and layoutBrowser() pick buttons by index, with
    // Go at 4.
    const struct {
        QStyle::StandardPixmap icon;
        const char* tip;
        void (WebView::*action)();
    } buttons[] = {{QStyle::SP_BrowserReload, "Refresh", &WebView::Refresh},
                   {QStyle::SP_BrowserStop, "Stop", &WebView::Stopbrow},
                   {QStyle::SP_ArrowForward, "Forward", &WebView::GoForward},
                   {QStyle::SP_ArrowBack, "Back", &WebView::GoBack},
                   {QStyle::SP_CommandLink, "Go", &WebView::goFromAddressBox}};
    for (int i = 0; i < 5; ++i) {
        m_buttons[i] = new QToolButton(this);
        m_buttons[i]->setIcon(style()->standardIcon(buttons[i].icon));
        m_buttons[i]->setToolTip(QLatin1String(buttons[i].tip));
        connect(m_buttons[i], &QToolButton::clicked, this, buttons[i].action);
    }
    // Back, Forward, Stop and Refresh lie over the left end of the address box.
    m_buttons[3]->setGeometry(twipsRect(0, 0, kButtonSize, kButtonSize));
    // Buttons are 375 wide but start 360 apart, so neighbours overlap by 15 twips.
    m_buttons[2]->setGeometry(twipsRect(360, 0, kButtonSize, kButtonSize));
    m_buttons[1]->setGeometry(twipsRect(720, 0, kButtonSize, kButtonSize));
    m_buttons[0]->setGeometry(twipsRect(1080, 0, kButtonSize, kButtonSize));
    // Set before a caller can navigate, so that even the first page passes the offline rule.
    setOffline(true);
    layoutBrowser();
    m_address->setEditText(currentAddress());
}

// The browser widget, address box and buttons are children of this control and go with it; the
// engine object belongs to its widget.
WebView::~WebView() = default;

void WebView::Navigate(const QString& url) {
    if (m_engine != nullptr) m_engine->setUrl(WebAddressUrl::fromText(url));
}

void WebView::GoBack() {
    if (m_engine != nullptr) m_engine->back();
}

void WebView::GoForward() {
    if (m_engine != nullptr) m_engine->forward();
}

void WebView::GoHome() {
    // Empty text becomes about:blank in WebAddressUrl::fromText().
    Navigate(QString());
}

void WebView::Refresh() {
    if (m_engine != nullptr) m_engine->reload();
}

void WebView::Stopbrow() {
    if (m_engine != nullptr) m_engine->stop();
}

void WebView::setOffline(bool offline) {
    // Stored before the engine check, so the setting is kept even when there is no engine to apply
    // it to.
    m_offline = offline;
    if (m_engine == nullptr) return;
    if (!offline) {
        m_engine->setRequestRule({});
        return;
    }
    // The disc's folder is looked up at each request, so the rule always follows the program's.
    m_engine->setRequestRule([](const QUrl& url) {
        return OfflineRequestRule::allows(url, PathResolver::applicationFolder());
    });
}

QString WebView::currentAddress() const {
    if (m_engine == nullptr) return {};
    const QUrl url = m_engine->url();
    // A local file is shown as a plain path, without the file scheme.
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

QString WebView::pageTitle() const {
    return m_engine != nullptr ? m_engine->title() : QString();
}

void WebView::followBrowser() {
    // Replaces whatever the box holds, half-typed text included.
    m_address->setEditText(currentAddress());
}

void WebView::goFromAddressBox() {
    // Every address sent is kept in the list, repeats included.
    const QString text = m_address->currentText();
    // The list grows even without an engine, when Navigate() does nothing.
    m_address->addItem(text);
    m_address->setEditText(text);
    Navigate(text);
}

void WebView::setValue(int16_t value) {
    // Needed for more than speed: setting 1 twice would otherwise add kToolbarCover to the height
    // twice. Values other than 0 and 1 are stored but move nothing.
    if (value == m_value) return;
    m_value = value;
    if (value == 1) {
        // The browser starts at the top edge behind the toolbar row and reaches lower.
        m_browserTop = 0;
        m_browserHeight += kToolbarCover;
    } else if (value == 0) {
        m_browserTop = kAddressHeight;
    }
    placeBrowser();
}

void WebView::layoutBrowser() {
    // Negative when the control is lower than the address row; placeBrowser() limits it to zero.
    m_browserHeight = Height() - kAddressHeight;
    m_browserTop = m_value == 1 ? 0 : kAddressHeight;
    placeBrowser();
    m_address->setGeometry(twipsRect(0, 0, Width(), kAddressHeight));
    // Placed from the right edge, so it must move with each resize, while the other four buttons
    // keep the places the constructor gave them.
    m_buttons[4]->setGeometry(twipsRect(Width() - kGoWidth, kGoTop, kGoWidth, kGoHeight));
}

void WebView::placeBrowser() {
    m_browser->setGeometry(twipsRect(0, m_browserTop, Width(), std::max(m_browserHeight, 0.0f)));
    // Keeps the browser beneath the address box and buttons, which it would cover when its top is
    // 0.
    m_browser->lower();
}

void WebView::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    layoutBrowser();
}

bool WebView::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed here; the base class still decides whether it goes on to the
    // browser.
    if (watched == m_browser && event->type() == QEvent::FocusIn) followBrowser();
    return Control::eventFilter(watched, event);
}

void WebView::readProperties(const PropertyBag& bag) {
    // Goes through setValue(), so a stored 1 also moves the browser. The default of 0 must match
    // writeProperties().
    setValue(int16_t(bag.ReadProperty("Value", 0).toInt()));
}

void WebView::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("Value", m_value, 0);
}

const PropertyTable& WebView::propertyTable() const {
    // Built once, on the first call, and shared by all web views; that is why the entries receive
    // the view as an argument and capture none.
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        t.add<WebView>("Value", &WebView::Value, &WebView::setValue);
        using Call = std::function<std::optional<QVariant>(WebView&, const QVariantList&)>;
        // Wraps a method without parameters; arguments passed to it are ignored. The empty
        // QVariant says the call was made and has no result, unlike nullopt.
        const auto plain = [](void (WebView::*call)()) {
            return Call([call](WebView& view, const QVariantList&) -> std::optional<QVariant> {
                (view.*call)();
                return QVariant();
            });
        };
        t.addMethod<WebView>("GoBack", plain(&WebView::GoBack))
            .addMethod<WebView>("GoForward", plain(&WebView::GoForward))
            .addMethod<WebView>("GoHome", plain(&WebView::GoHome))
            .addMethod<WebView>("Refresh", plain(&WebView::Refresh))
            .addMethod<WebView>("Stopbrow", plain(&WebView::Stopbrow));
        t.addMethod<WebView>(
            "Navigate",
            Call([](WebView& view, const QVariantList& args) -> std::optional<QVariant> {
                // Without an address nothing is loaded, and nullopt tells the caller that the call
                // was not made.
                if (args.isEmpty()) return std::nullopt;
                view.Navigate(args.at(0).toString());
                return QVariant();
            }));
        return t;
    }();
    return table;
}

} // namespace korvane
