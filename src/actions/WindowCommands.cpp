#include "actions/WindowCommands.h"

#include "actions/ActionInterpreter.h"
#include "actions/TagAction.h"
#include "core/Conversions.h"
#include "core/PlatformServices.h"
#include "runtime/PageWindow.h"
#include "toolkit/TrayIcon.h"
#include "toolkit/Twips.h"

namespace korvane::WindowCommands {

namespace {

PlatformServices& services() {
    return PlatformServices::current();
}

void endAtOnce(ActionInterpreter& self) {
    if (self.shell().endAtOnce)
        self.shell().endAtOnce();
    else
        services().endProcess(0);
}

void hideBackdrop(PageWindow& window) {
    if (window.backdropWindowInUse()) window.hideBackdropWindow();
}

} // namespace

void MessageBox(ActionInterpreter& /*self*/, const TagAction& action) {
    const QStringList parts = action.argument().split(QStringLiteral("**msg**"));
    const QString letter = parts.size() > 2 ? parts[2] : QString();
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

void ontop(ActionInterpreter& self, const TagAction& /*action*/) {
    services().setAlwaysOnTop(self.window(), true);
}

void notop(ActionInterpreter& self, const TagAction& /*action*/) {
    services().setAlwaysOnTop(self.window(), false);
}

void clip(ActionInterpreter& /*self*/, const TagAction& action) {
    services().setClipboardText(action.argument());
}

void size(ActionInterpreter& self, const TagAction& action) {
    PageWindow& window = self.window();
    const QString argument = action.argument();
    if (const auto height = conv::toDouble(QStringView(argument).right(4)))
        window.setHeight(float(Twips::fromPixels(*height)));
    if (const auto width = conv::toDouble(QStringView(argument).left(4)))
        window.setWidth(float(Twips::fromPixels(*width)));
    window.update();
}

void min(ActionInterpreter& self, const TagAction& /*action*/) {
    self.window().setWindowState(1);
}

void hideToTray(ActionInterpreter& self, const TagAction& /*action*/) {
    self.window().Hide();
    hideBackdrop(self.window());
    TrayIcon::AddTrayIcon(self.window(), QStringLiteral("Korvane"));
}

void endco(ActionInterpreter& self, const TagAction& action) {
    const auto question = action.field(1);
    if (!question) return;
    if (services().messageBox(*question, MsgBox::YesNo | MsgBox::Question,
                              QStringLiteral("Exit")) == MsgBox::Yes)
        ExitSequence(self);
}

void end(ActionInterpreter& self, const TagAction& /*action*/) {
    ExitSequence(self);
}

void about(ActionInterpreter& self, const TagAction& /*action*/) {
    self.window().showAboutWindow();
}

void PNT(ActionInterpreter& self, const TagAction& /*action*/) {
    services().printWindow(self.window());
}

void shut(ActionInterpreter& /*self*/, const TagAction& /*action*/) {
    services().powerOff();
}

void rest(ActionInterpreter& /*self*/, const TagAction& /*action*/) {
    services().reboot();
}

void opcd(ActionInterpreter& /*self*/, const TagAction& /*action*/) {
    services().setOpticalTrayOpen(true);
}

void clcd(ActionInterpreter& /*self*/, const TagAction& /*action*/) {
    services().setOpticalTrayOpen(false);
}

void label(ActionInterpreter& self, const TagAction& /*action*/) {
    services().setOpticalTrayOpen(true);
    endAtOnce(self);
}

void ExitSequence(ActionInterpreter& self) {
    self.window().Hide();
    hideBackdrop(self.window());
    if (self.shell().showClosingWindow)
        self.shell().showClosingWindow();
    else
        endAtOnce(self);
}

} // namespace korvane::WindowCommands
