#include "actions/TextCommands.h"

#include "actions/ActionInterpreter.h"
#include "actions/TagAction.h"
#include "core/PlatformServices.h"
#include "runtime/PageSurface.h"
#include "windows/PopupMenuWindow.h"

#include <QCursor>
#include <QUrl>

namespace korvane::TextCommands {

const char* const kSearchAddress = "https://duckduckgo.com/?q=";

namespace {

// The element of an array named by field n of the action, on the current page.
template <class T>
T* pageObject(ActionInterpreter& self, const TagAction& action, int n, QStringView typeCode,
              const ControlArray<T>& array) {
    const auto name = action.field(n);
    if (!name) return nullptr;
    const auto index = self.findPageObject(typeCode, *name);
    return index ? array(*index) : nullptr;
}

// A value field the action lacks is an empty text; "{var}name" is the variable's value.
QString valueField(ActionInterpreter& self, const TagAction& action, int n) {
    return self.window().resolveWholeReference(action.field(n).value_or(QString()));
}

} // namespace

void setTextBoxText(ActionInterpreter& self, const TagAction& action) {
    if (StyledTextBox* box = pageObject(self, action, 1, u"TXT", self.window().textBoxes))
        box->setText(valueField(self, action, 2));
}

void setLabelCaption(ActionInterpreter& self, const TagAction& action) {
    if (Label* label = pageObject(self, action, 1, u"lbl", self.window().labels))
        label->setCaption(valueField(self, action, 2));
}

void moveComboSelection(ActionInterpreter& self, const TagAction& action) {
    ComboList* list = pageObject(self, action, 1, u"cmb", self.window().comboLists);
    if (list == nullptr) return;
    const QString move = action.field(2).value_or(QString());
    if (move == u"Next Item")
        list->NextItem();
    else if (move == u"Previous Item")
        list->BackItem();
    else if (move == u"First Item")
        list->FristItem();
    else if (move == u"Last Item")
        list->LastItem();
}

void popupMenu(ActionInterpreter& self, const TagAction& action) {
    PageSurface& window = self.window();
    // A missing member comes back as the archive's "error": no menu, nothing removed.
    const QString path = window.storage.extractProjectMember(action.argument());
    PopupMenuWindow menu(window.actionRunner());
    menu.popupMenuFile(path, QCursor::pos());
}

void searchTextBoxText(ActionInterpreter& self, const TagAction& action) {
    const StyledTextBox* box = pageObject(self, action, 1, u"TXT", self.window().textBoxes);
    if (box == nullptr) return;
    const QString address = QString::fromLatin1(kSearchAddress) + box->Text();
    PlatformServices::current().openUrl(QUrl(address, QUrl::TolerantMode));
}

void sendTextBoxToWebView(ActionInterpreter& self, const TagAction& action) {
    StyledTextBox* box = pageObject(self, action, 1, u"TXT", self.window().textBoxes);
    if (box == nullptr) return;
    const auto name = action.field(2);
    const auto view = name ? self.findPageObject(u"WEB", *name) : std::nullopt;
    box->setLocked(false);
    if (!view) return;
    // The web view is reached by name, so this works with whichever web view the window has.
    AnyControlArray* views = self.window().controlArray(QStringLiteral("web"));
    if (Control* target = views != nullptr ? views->control(*view) : nullptr)
        target->callMethod(QStringLiteral("Navigate"), {box->Text()});
}

} // namespace korvane::TextCommands
