/*
 * Connects the main window's text boxes, links, gradient labels and file icon lists to the actions
 * stored in their Tags or, for file icons, to the desktop's opener. The handlers get an object's
 * index and look the object up again, doing nothing when it is gone.
 */
#include "shell/TextListEvents.h"

#include "core/PlatformServices.h"
#include "loader/PageFinishing.h"
#include "loader/RecordFields.h"
#include "runtime/TagScript.h"
#include "shell/MainWindow.h"

#include <QDir>
#include <QUrl>

namespace korvane {

TextListEvents::TextListEvents(MainWindow& window) : m_window(window) {
    window.textBoxKeyDown = [this](int i, int16_t key, int16_t shift) {
        onTextBoxKeyDown(i, key, shift);
    };
    window.links.onClick([this](int i) { onLinkClick(i); });
    window.gradientLabels.onClick([this](int i) { onGradientLabelClick(i); });
    window.fileIcons.onDblClick([this](int i) { onFileIconsDblClick(i); });
}

// The lambdas hold this object's address, so they are taken off the window before it becomes
// invalid.
TextListEvents::~TextListEvents() {
    m_window.textBoxKeyDown = nullptr;
    m_window.links.onClick({});
    m_window.gradientLabels.onClick({});
    m_window.fileIcons.onDblClick({});
}

void TextListEvents::onTextBoxKeyDown(int index, int16_t keyCode, int16_t) {
    if (keyCode != 13) return;
    const StyledTextBox* box = m_window.textBoxes(index);
    if (box == nullptr) return;
    // The Tag is the actions, the marker and the expected text; without the marker the box
    // expects nothing.
    const auto expected = fields::part(box->Tag(), fields::kActions, 1);
    if (!expected || expected->isEmpty()) return;
    // Both sides are put in upper case, so "paris" matches an expected "Paris"; spaces are not
    // trimmed here.
    if (box->Text().toUpper() != expected->toUpper()) return;
    PageFinishing::runScript(m_window, *fields::part(box->Tag(), fields::kActions, 0));
}

void TextListEvents::onLinkClick(int index) {
    const LinkLabel* link = m_window.links(index);
    if (link == nullptr || link->Tag().isEmpty()) return;
    // Copied before anything runs: the actions may build another page, and the link with its Tag
    // may not outlive that.
    const QString tag = link->Tag();
    m_window.playSound(QStringLiteral("enter"));
    PageFinishing::runScript(m_window, tag);
}

void TextListEvents::onGradientLabelClick(int index) {
    const GradientLabel* label = m_window.gradientLabels(index);
    if (label == nullptr) return;
    // Unlike a link, a label with an empty Tag still goes on to play the sound.
    const QString tag = label->Tag();
    m_window.playSound(QStringLiteral("enter"));
    // Taken apart before the first action runs: an action may build another page.
    for (QString action : TagScript::actions(tag))
        m_window.runAction(action);
}

void TextListEvents::onFileIconsDblClick(int index) {
    const FileIconList* icons = m_window.fileIcons(index);
    const FileListBox* files = m_window.fileLists(index);
    if (icons == nullptr || files == nullptr) return;
    // Row n shows entry n - 1 of the hidden list of the same index.
    const auto name = files->List(icons->ListIndex() - 1);
    if (!name) return;
    PlatformServices::current().openUrl(QUrl::fromLocalFile(QDir(files->Path()).filePath(*name)));
}

} // namespace korvane
