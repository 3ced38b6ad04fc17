/*
 * Turns a menu list file into a menu and runs the script of the item chosen. The captions and
 * scripts are loaded into two parallel lists, and an item's index joins them: it is stored in the
 * menu action, comes back from the chooser and selects the script. The lists must therefore be
 * loaded before the menu is rebuilt.
 */
#include "windows/PopupMenuWindow.h"

#include "core/PathResolver.h"
#include "storage/FileDiscard.h"
#include "storage/ListFileReader.h"
#include "storage/ProjectStorage.h"
#include "toolkit/ActionRunner.h"
#include "toolkit/ListRowText.h"

#include <QAction>
#include <QFile>

namespace korvane {

namespace {

int execAtPoint(QMenu& menu, const QPoint& at) {
    const QAction* chosen = menu.exec(at);
    return chosen != nullptr ? chosen->data().toInt() : -1;
}

} // namespace

PopupMenuWindow::PopupMenuWindow(ActionRunner* runner) : m_runner(runner), m_chooser(execAtPoint) {}

bool PopupMenuWindow::popupMenuFile(const QString& extractedPath, const QPoint& at) {
    if (extractedPath == ProjectStorage::kMissingMember || extractedPath.isEmpty()) return false;
    ListFileReader::LoadSplitListFile(extractedPath, m_captions, m_scripts);
    // The extracted copy is removed once read, before any item's actions run: an action may
    // change the page, and the copy must not be left behind.
    FileDiscard::shared().discard(PathResolver::resolve(extractedPath));
    AddtoDynPop();
    const int chosen = m_chooser(m_menu, at);
    // A dismissed menu gives -1 and runs nothing, yet the call still returns true because the menu
    // was shown.
    if (chosen >= 0) itemClicked(chosen);
    return true;
}

void PopupMenuWindow::AddtoDynPop() {
    // Drops the items of the former file, since the same menu object is used again.
    m_menu.clear();
    const int count = qMax(1, m_captions.ListCount());
    for (int i = 0; i < count; ++i) {
        QAction* action =
            m_menu.addAction(ListRowText::shown(m_captions.List(i).value_or(QString())));
        action->setData(i);
    }
}

void PopupMenuWindow::itemClicked(int index) {
    ActionRunner::runScript(m_runner, m_scripts.List(index).value_or(QString()));
}

} // namespace korvane
