/*
 * Keeps the replaceable set of platform effects and gives the answers used when nothing is
 * installed. current() returns the object set by install(), or else one shared
 * DefaultPlatformServices, so a caller gets a usable reference either way. Apart from doEvents(),
 * endProcess() and applicationTitle(), the base methods here do nothing or report false, which
 * lets a subclass override just the effects it supports.
 */
#include "core/PlatformServices.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdlib>

namespace korvane {

namespace {
// Not owned: whoever installs an object must keep it alive until another install() call replaces
// it.
PlatformServices* g_installed = nullptr;

DefaultPlatformServices& fallback() {
    // Built on first use, so current() also works while other static objects are still being set
    // up.
    static DefaultPlatformServices services;
    return services;
}
} // namespace

PlatformServices::~PlatformServices() = default;

void PlatformServices::doEvents() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

void PlatformServices::endProcess(int exitCode) {
    std::exit(exitCode);
}

bool PlatformServices::registerFont(const QString& /*nativePath*/) {
    return false;
}

void PlatformServices::playSound(const QString& /*nativePath*/) {}

void PlatformServices::prepareSound(const QString& /*nativePath*/) {}

QString PlatformServices::applicationTitle() const {
    return QStringLiteral("Korvane");
}

void PlatformServices::setClipboardText(const QString& /*text*/) {}

bool PlatformServices::printWindow(QWidget& /*window*/) {
    return false;
}

bool PlatformServices::choosePrinter(QPrinter& /*printer*/, int /*pageCount*/,
                                     QWidget* /*parent*/) {
    return false;
}

void PlatformServices::setAlwaysOnTop(QWidget& /*window*/, bool /*on*/) {}

bool PlatformServices::powerOff() {
    return false;
}

bool PlatformServices::reboot() {
    return false;
}

bool PlatformServices::setOpticalTrayOpen(bool /*open*/) {
    return false;
}

PlatformServices& PlatformServices::current() {
    return g_installed != nullptr ? *g_installed : static_cast<PlatformServices&>(fallback());
}

PlatformServices* PlatformServices::install(PlatformServices* services) {
    PlatformServices* previous = g_installed;
    g_installed = services;
    return previous;
}

int DefaultPlatformServices::messageBox(const QString& prompt, int style, const QString& title) {
    QTextStream(stderr) << title << ": " << prompt << Qt::endl;
    // The low three bits hold the button set and the icon sits above them: YesNo with Question is
    // 36, and 36 & 7 is 4, which answers Yes.
    switch (style & 7) {
    case MsgBox::YesNoCancel:
    case MsgBox::YesNo:
        return MsgBox::Yes;
    case MsgBox::AbortRetryIgnore:
        return MsgBox::Ignore;
    case MsgBox::RetryCancel:
        return MsgBox::Cancel;
    default:
        return MsgBox::Ok;
    }
}

} // namespace korvane
