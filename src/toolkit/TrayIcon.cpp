#include "toolkit/TrayIcon.h"

#include "core/AnsiCodepage.h"
#include "toolkit/Form.h"
#include "toolkit/RuntimeIcon.h"
#include "toolkit/ShownText.h"

#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

namespace korvane::TrayIcon {

namespace {

// The tip field holds 64 bytes with the closing zero.
constexpr int kMaxTipBytes = 63;

std::unique_ptr<QSystemTrayIcon>& stored() {
    static std::unique_ptr<QSystemTrayIcon> icon;
    return icon;
}

float messageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Context:
        return kRightButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return kLeftButtonDoubleClick;
    case QSystemTrayIcon::MiddleClick:
        return kMiddleButtonUp;
    default:
        return kLeftButtonUp;
    }
}

QString cutTip(const QString& tip) {
    // A character takes at least a byte: the tip is cut to as many characters first, so that a
    // tip of megabytes is not encoded whole.
    const QByteArray bytes = AnsiCodepage::encode(ShownText::characters(tip, kMaxTipBytes + 1));
    if (bytes.size() <= kMaxTipBytes) return tip;
    return AnsiCodepage::decode(bytes.left(kMaxTipBytes));
}

} // namespace

void AddTrayIcon(Form& window, const QString& tip) {
    RemoveTrayIcon();
    // An icon without a picture is never shown, and the hidden window could not come back: a
    // window without an icon of its own shows the runtime's.
    const QIcon picture = window.windowIcon().isNull() ? RuntimeIcon::icon() : window.windowIcon();
    auto icon = std::make_unique<QSystemTrayIcon>(picture);
    icon->setToolTip(cutTip(tip));
    QPointer<Form> target(&window);
    QObject::connect(icon.get(), &QSystemTrayIcon::activated,
                     [target](QSystemTrayIcon::ActivationReason reason) {
                         if (target) target->Form_MouseMove(0, 0, messageOf(reason), 0);
                     });
    icon->show();
    stored() = std::move(icon);
}

bool notificationAreaAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void RemoveTrayIcon() {
    if (!stored()) return;
    // The report that asks for removal comes from the icon's own mouse event, and hiding the
    // icon destroys the widget that event is being delivered to: the icon goes away (its
    // destruction hides it) once every event on the stack has returned.
    stored().release()->deleteLater();
}

QSystemTrayIcon* currentTrayIcon() {
    return stored().get();
}

} // namespace korvane::TrayIcon
