#include "toolkit/WidgetPlatformServices.h"

#include "toolkit/DeferredInput.h"
#include "toolkit/WindowFrame.h"
#include "toolkit/WindowPicture.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

// The services that reach the desktop and the machine: clipboard, printer, window order, the
// login manager and the optical drive.
namespace korvane {

void WidgetPlatformServices::setClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return;
    clipboard->clear();
    if (!text.isEmpty()) clipboard->setText(text);
}

std::unique_ptr<QPrinter> WidgetPlatformServices::windowPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info);
}

bool WidgetPlatformServices::printWindow(QWidget& window) {
    const std::unique_ptr<QPrinter> printer = windowPrinter();
    if (!printer) return false;
    QPainter painter;
    if (!painter.begin(printer.get())) return false;
    const QPixmap image = WindowPicture::asDrawn(window);
    // The window keeps its proportions on the page, as large as the page allows.
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    return painter.end();
}

bool WidgetPlatformServices::choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) {
    // The dialog lives on the heap under the parent's window: a script run while it waits may
    // close that window, and the dialog then goes with it instead of being destroyed twice.
    QPointer<QPrintDialog> dialog =
        new QPrintDialog(&printer, parent != nullptr ? parent->window() : nullptr);
    dialog->setMinMax(1, std::max(1, pageCount));
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
    bool accepted = false;
    {
        // The caller waits for the user's choice: the user's input reaches the windows at once.
        const DeferredInput::UserWait choosing;
        accepted = dialog->exec() == QDialog::Accepted;
    }
    if (dialog.isNull()) return false;
    delete dialog.data();
    return accepted;
}

void WidgetPlatformServices::setAlwaysOnTop(QWidget& window, bool on) {
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    Qt::WindowFlags wanted = window.windowFlags();
    wanted.setFlag(Qt::WindowStaysOnTopHint, on);
    WindowFrame::setFlags(window, wanted);
}

namespace {

bool askLoginManager(const char* method) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QString::fromLatin1(method));
    // Interactive: the login manager may ask the user for the right to do it.
    call << true;
    return bus.send(call);
}

bool trayRequest(unsigned long request) {
    for (const char* device : {"/dev/cdrom", "/dev/sr0"}) {
        const int fd = ::open(device, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        const bool done = ::ioctl(fd, request, 0) == 0;
        ::close(fd);
        return done;
    }
    return false;
}

} // namespace

bool WidgetPlatformServices::powerOff() {
    return askLoginManager("PowerOff");
}

bool WidgetPlatformServices::reboot() {
    return askLoginManager("Reboot");
}

bool WidgetPlatformServices::setOpticalTrayOpen(bool open) {
    return trayRequest(open ? CDROMEJECT : CDROMCLOSETRAY);
}

} // namespace korvane
