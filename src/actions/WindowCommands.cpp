/*
 * Carries out the commands for the main window, the desktop and the machine by passing them on to
 * the window, the platform services or the interpreter's host. Most are a single call; the ones
 * that hide the window have an order to keep, since something else must then stand in for it: a
 * tray icon or the closing window. Both ways of leaving through the closing window meet in
 * exitSequence().
 */
#include "actions/WindowCommands.h"

#include "actions/ActionInterpreter.h"
#include "actions/TagAction.h"
#include "core/Conversions.h"
#include "core/PlatformServices.h"
#include "runtime/ActionHost.h"
#include "runtime/PageSurface.h"
#include "toolkit/TrayIcon.h"
#include "toolkit/Twips.h"

namespace korvane::WindowCommands {

namespace {

PlatformServices& services() {
    return PlatformServices::current();
}

// The host is asked first, so nothing is hidden when no backdrop is in use.
void hideBackdrop(ActionHost& host) {
    if (host.backdropWindowInUse()) host.hideBackdropWindow();
}

} // namespace

void showMessageBox(ActionInterpreter& /*self*/, const TagAction& action) {
    const QStringList parts = action.argument().split(QStringLiteral("**msg**"));
    // With fewer than three parts the letter stays empty, matches no branch and returns, so
    // parts[0] and parts[1] exist once the box is reached. "Hi**msg**Done**msg**i" shows "Done"
    // under the title "Hi" with the information icon.
    const QString letter = parts.size() > 2 ? parts[2] : QString();
    // Stays 0 for "n", which gives a box without an icon.
    int style = 0;
    if (letter == u"i")
        style = MsgBox::Information;
    else if (letter == u"e")
        style = MsgBox::Exclamation;
    else if (letter == u"q")
        style = MsgBox::Question;
    else if (letter == u"c")
        style = MsgBox::Critical;
    else if (letter != u"n")
        return;
    services().messageBox(parts[1], MsgBox::OkOnly | style, parts[0]);
}

void stayOnTop(ActionInterpreter& self, const TagAction& /*action*/) {
    services().setAlwaysOnTop(self.window(), true);
}

void leaveTop(ActionInterpreter& self, const TagAction& /*action*/) {
    services().setAlwaysOnTop(self.window(), false);
}

// An action without an argument passes an empty text on.
void copyToClipboard(ActionInterpreter& /*self*/, const TagAction& action) {
    services().setClipboardText(action.argument());
}

void resizeWindow(ActionInterpreter& self, const TagAction& action) {
    PageSurface& window = self.window();
    // "08000600" gives the width from "0800" and the height from "0600"; whatever stands between
    // the two ends is ignored. Each half is converted on its own, so one that is no number leaves
    // its dimension as it was. An argument shorter than four characters is used whole for both.
    const QString argument = action.argument();
    if (const auto height = conv::toDouble(QStringView(argument).right(4)))
        window.setHeight(float(Twips::fromPixels(*height)));
    if (const auto width = conv::toDouble(QStringView(argument).left(4)))
        window.setWidth(float(Twips::fromPixels(*width)));
    window.update();
}

void minimize(ActionInterpreter& self, const TagAction& /*action*/) {
    self.window().setWindowState(1);
}

void hideToTray(ActionInterpreter& self, const TagAction& /*action*/) {
    // A hidden window comes back only through its notification-area icon: where the desktop has
    // no notification area the window is minimised instead, so that it is never lost.
    if (!TrayIcon::notificationAreaAvailable()) {
        // State 1 is minimised, as in minimize().
        self.window().setWindowState(1);
        return;
    }
    self.window().Hide();
    hideBackdrop(self.host());
    TrayIcon::AddTrayIcon(self.window(), QStringLiteral("Korvane"));
}

void confirmExit(ActionInterpreter& self, const TagAction& action) {
    // Without the field the command neither asks nor exits; a field that is present but empty
    // still asks.
    const auto question = action.field(1);
    if (!question) return;
    if (services().messageBox(*question, MsgBox::YesNo | MsgBox::Question,
                              QStringLiteral("Exit")) == MsgBox::Yes)
        exitSequence(self);
}

void exitProgram(ActionInterpreter& self, const TagAction& /*action*/) {
    exitSequence(self);
}

void showAbout(ActionInterpreter& self, const TagAction& /*action*/) {
    self.host().showAboutWindow();
}

void printWindow(ActionInterpreter& self, const TagAction& /*action*/) {
    services().printWindow(self.window());
}

void powerOff(ActionInterpreter& /*self*/, const TagAction& /*action*/) {
    services().powerOff();
}

void reboot(ActionInterpreter& /*self*/, const TagAction& /*action*/) {
    services().reboot();
}

void openTray(ActionInterpreter& /*self*/, const TagAction& /*action*/) {
    services().setOpticalTrayOpen(true);
}

void closeTray(ActionInterpreter& /*self*/, const TagAction& /*action*/) {
    services().setOpticalTrayOpen(false);
}

// Does not pass through exitSequence(), so no closing window is shown.
void openTrayAndEnd(ActionInterpreter& self, const TagAction& /*action*/) {
    services().setOpticalTrayOpen(true);
    self.host().endProgram();
}

// Shared by exitProgram() and a confirmed confirmExit(), so both leave the same way.
void exitSequence(ActionInterpreter& self) {
    self.window().Hide();
    hideBackdrop(self.host());
    self.host().showExitWindow();
}

} // namespace korvane::WindowCommands
