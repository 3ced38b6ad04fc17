/*
 * Turns the text of an action into at most one call of a command function. The text is rewritten
 * in place, can be stopped by the separator check or by its own condition, and its command word is
 * then looked up in a hash built once from the command table. Command functions receive the
 * interpreter itself and reach the page, the host and the registry object through it. While it
 * lives, the interpreter also lends the window's variables a lookup that reads text boxes, so
 * constructor and destructor must stay paired.
 */
#include "actions/ActionInterpreter.h"

#include "actions/ActionConditions.h"
#include "actions/ButtonCommands.h"
#include "actions/ExpandedSeparators.h"
#include "actions/MediaCommands.h"
#include "actions/NavigationCommands.h"
#include "actions/PageObjectLookup.h"
#include "actions/PictureCommands.h"
#include "actions/PresentationCommands.h"
#include "actions/ProgramCommands.h"
#include "actions/RegistryCommands.h"
#include "actions/TextCommands.h"
#include "actions/WindowCommands.h"
#include "core/TextSearch.h"
#include "runtime/ActionHost.h"
#include "runtime/PageSurface.h"
#include "services/RegistryFunctions.h"

#include <QHash>

namespace korvane {

namespace {

// Serves "ver". Field 1 names the variable and field 2 is handed on as the assignment text; if
// either is missing, no variable is touched. The signature is that of a Handler, so the table can
// hold the function directly.
void assignVariable(ActionInterpreter& self, const TagAction& action) {
    const auto name = action.field(1);
    const auto assignment = action.field(2);
    if (name && assignment) self.window().variables.assign(*name, *assignment);
}

// The position of each command word in the table; the words are all different, so looking one
// up is the same as comparing them in table order.
const QHash<QString, ActionInterpreter::Handler>& handlerIndex() {
    // Built on the first lookup and not changed afterwards. Words must stay different, because
    // insert() replaces an equal key: a second row with the same word would take over from the
    // first.
    static const QHash<QString, ActionInterpreter::Handler> index = [] {
        QHash<QString, ActionInterpreter::Handler> built;
        for (const auto& command : ActionInterpreter::commandTable())
            built.insert(command.keyword, command.handler);
        return built;
    }();
    return index;
}

} // namespace

// A new command needs a row here and a function with the Handler signature; the hash picks it up
// from the table. Words match whole and with their case, so "loadTXT" and "loadTXT2go" are
// separate commands, and two words may share a handler, as "opcd" and "button" do.
const std::vector<ActionInterpreter::Command>& ActionInterpreter::commandTable() {
    // Every word has its handler. "loadyoutube" does nothing, since no Flash player exists here,
    // and "full" is a word that does nothing by itself.
    static const std::vector<Command> table = {
        {QStringLiteral("ver"), assignVariable},
        {QStringLiteral("Download"), ProgramCommands::download},
        {QStringLiteral("CKEY"), RegistryCommands::createKey},
        {QStringLiteral("DKEY"), RegistryCommands::deleteKey},
        {QStringLiteral("CVALUE"), RegistryCommands::setStringValue},
        {QStringLiteral("runatstartup"), RegistryCommands::runAtStartup},
        {QStringLiteral("CDWORD"), RegistryCommands::setDWordValue},
        {QStringLiteral("DVALUE"), RegistryCommands::deleteValue},
        {QStringLiteral("MessageBox"), WindowCommands::showMessageBox},
        {QStringLiteral("loadTXT"), TextCommands::setTextBoxText},
        {QStringLiteral("mnuload"), TextCommands::popupMenu},
        {QStringLiteral("loadlbl"), TextCommands::setLabelCaption},
        {QStringLiteral("loadcombo"), TextCommands::moveComboSelection},
        {QStringLiteral("loadyoutube"), MediaCommands::nothing},
        {QStringLiteral("loadTXT2go"), TextCommands::searchTextBoxText},
        {QStringLiteral("loadaap"), PictureCommands::loadAlphaPicture},
        {QStringLiteral("loadTXT2WEB"), TextCommands::sendTextBoxToWebView},
        {QStringLiteral("loadwmp"), MediaCommands::mediaPlayer},
        {QStringLiteral("loadWEB"), MediaCommands::webView},
        {QStringLiteral("loadsld"), PresentationCommands::steerSlideShow},
        {QStringLiteral("loadBut"), ButtonCommands::changeByName},
        {QStringLiteral("loadthumb"), PresentationCommands::pointGallery},
        {QStringLiteral("loadpdf"), MediaCommands::pdfDocument},
        {QStringLiteral("URL"), ProgramCommands::openAddress},
        {QStringLiteral("ontop"), WindowCommands::stayOnTop},
        {QStringLiteral("notop"), WindowCommands::leaveTop},
        {QStringLiteral("ButtonHide"), ButtonCommands::hide},
        {QStringLiteral("ButtonShow"), ButtonCommands::show},
        {QStringLiteral("ButtonDisabled"), ButtonCommands::disable},
        {QStringLiteral("ButtonEnabled"), ButtonCommands::enable},
        {QStringLiteral("clip"), WindowCommands::copyToClipboard},
        {QStringLiteral("doscmd"), ProgramCommands::runCommand},
        {QStringLiteral("Activex"), ProgramCommands::registerComponent},
        {QStringLiteral("Activexno"), ProgramCommands::registerComponentSilently},
        {QStringLiteral("copy"), ProgramCommands::copyFiles},
        {QStringLiteral("opcd"), WindowCommands::openTray},
        {QStringLiteral("opmedf"), MediaCommands::chooseMedia},
        {QStringLiteral("clcd"), WindowCommands::closeTray},
        {QStringLiteral("try"), WindowCommands::hideToTray},
        {QStringLiteral("size"), WindowCommands::resizeWindow},
        {QStringLiteral("EML"), ProgramCommands::writeMail},
        {QStringLiteral("endco"), WindowCommands::confirmExit},
        {QStringLiteral("PNT"), WindowCommands::printWindow},
        {QStringLiteral("sunstop"), MediaCommands::stopMusic},
        {QStringLiteral("sunPlay"), MediaCommands::playMusic},
        {QStringLiteral("pic"), PresentationCommands::showPicture},
        {QStringLiteral("picviw"), PresentationCommands::showPictureViewer},
        {QStringLiteral("max"), MediaCommands::movieMaximised},
        {QStringLiteral("sld"), PresentationCommands::openSlideShowWindow},
        {QStringLiteral("EXE"), ProgramCommands::runProgram},
        {QStringLiteral("end"), WindowCommands::exitProgram},
        {QStringLiteral("shut"), WindowCommands::powerOff},
        {QStringLiteral("rest"), WindowCommands::reboot},
        {QStringLiteral("min"), WindowCommands::minimize},
        {QStringLiteral("button"), WindowCommands::openTray},
        {QStringLiteral("label"), WindowCommands::openTrayAndEnd},
        {QStringLiteral("about"), WindowCommands::showAbout},
        {QStringLiteral("jump"), NavigationCommands::jumpToNamedPage},
        {QStringLiteral("n_page"), NavigationCommands::goToNextPage},
        {QStringLiteral("b_page"), NavigationCommands::goToPreviousPage},
        {QStringLiteral("f_page"), NavigationCommands::goToFirstPage},
        {QStringLiteral("l_page"), NavigationCommands::goToLastPage},
        {QStringLiteral("mov"), MediaCommands::movieInWindow},
        {QStringLiteral("movon"), MediaCommands::movieOnPage},
        {QStringLiteral("play"), MediaCommands::playMovie},
        {QStringLiteral("stop"), MediaCommands::stopMovie},
        {QStringLiteral("puse"), MediaCommands::pauseMovie},
        {QStringLiteral("full"), MediaCommands::nothing},
        {QStringLiteral("inc"), MediaCommands::louder},
        {QStringLiteral("dec"), MediaCommands::quieter},
        {QStringLiteral("bac"), MediaCommands::seekBack},
        {QStringLiteral("forw"), MediaCommands::seekForward},
    };
    return table;
}

// The host and its surface are held by reference, so both must outlive the interpreter; the
// destructor still uses the surface.
ActionInterpreter::ActionInterpreter(ActionHost& host) : m_host(host), m_window(host.surface()) {
    // New values written as "{name}" take the text of that text box of the current page.
    m_window.variables.setTextBoxLookup([this](const QString& name) -> std::optional<QString> {
        // The search runs anew at each call and so sees the page as it is then. It goes from the
        // name to an index, to the element of the "txt" array, to its "Text" property. A break in
        // that chain gives nullopt, which the caller can tell apart from a box whose text is
        // empty.
        const auto index = PageObjectLookup::find(m_window, u"TXT", name);
        if (!index) return std::nullopt;
        AnyControlArray* boxes = m_window.controlArray(QStringLiteral("txt"));
        Control* box = boxes != nullptr ? boxes->control(*index) : nullptr;
        const auto text = box != nullptr ? box->getProperty(QStringLiteral("Text")) : std::nullopt;
        return text ? std::optional<QString>(text->toString()) : std::nullopt;
    });
}

ActionInterpreter::~ActionInterpreter() {
    // The lookup captured this object's address. Left in place, it would be called on a destroyed
    // interpreter.
    m_window.variables.setTextBoxLookup(nullptr);
}

RegistryFunctions& ActionInterpreter::registry() {
    // Created on demand, so a run without registry actions makes no registry object. Conditions
    // and commands then get the same one.
    if (!m_registry) m_registry = std::make_unique<RegistryFunctions>();
    return *m_registry;
}

std::optional<int> ActionInterpreter::findPageObject(QStringView typeCode, QStringView name) {
    return PageObjectLookup::find(m_window, typeCode, name);
}

void ActionInterpreter::runAction(QString& actionText) {
    if (TextSearch::contains(actionText, TagAction::kPinMarker))
        actionText.remove(TagAction::kPinMarker);
    // The copy shares its data with actionText until one of them is modified, so keeping it is
    // cheap, and the separator check can recognise an unchanged text by its data pointer.
    const QString unexpanded = actionText;
    // Expansion comes before the condition is cut out, so a reference standing inside the
    // condition is replaced too.
    m_window.expandInlineReference(actionText);
    // A refused action ends here, before its condition is tested; actionText keeps its expanded
    // form.
    if (ExpandedSeparators::refuse(unexpanded, actionText)) return;

    const qsizetype marker = TextSearch::indexOf(actionText, TagAction::kConditionMarker);
    if (marker >= 0) {
        // In "URL***Sepa***x***IF***IFVAR***Sepa***a***Sepa***=***Sepa***1" the condition runs
        // from "IFVAR" to "1". A second "***IF***" would end it, and the text after that one is
        // ignored.
        const qsizetype from = marker + TagAction::kConditionMarker.size();
        const qsizetype next = TextSearch::indexOf(actionText, TagAction::kConditionMarker, from);
        const QString condition = actionText.mid(from, next < 0 ? -1 : next - from);
        if (!ActionConditions(*this).holds(condition)) return;
        // Drops the condition and all that follows, leaving "URL***Sepa***x" in the example, so
        // the command does not take condition text for its own fields. A failed condition has
        // returned above with the text whole.
        actionText.truncate(marker);
    }

    const TagAction action(actionText);
    const auto found = handlerIndex().constFind(action.command());
    // The handler may run further actions through this interpreter before it returns. The iterator
    // stays valid meanwhile, because the hash is no longer modified once built.
    if (found != handlerIndex().constEnd() && *found != nullptr) (*found)(*this, action);
}

} // namespace korvane
