#pragma once

#include "core/ListModel.h"

#include <QMenu>
#include <QPoint>
#include <QString>
#include <functional>

namespace korvane {

class ActionRunner;

// A popup menu read from a menu list file: each item is a caption, "##qk##" and a script;
// choosing an item runs its script. Captions may repeat: an item's place in the file, not its
// caption, ties it to its script.
class PopupMenuWindow {
  public:
    // Shows the menu and gives the chosen item's index, or -1 when the menu was dismissed. The
    // default opens the menu at the given point and waits for the choice; tests choose directly.
    using Chooser = std::function<int(QMenu& menu, const QPoint& at)>;

    explicit PopupMenuWindow(ActionRunner* runner);

    // Reads an extracted menu file, removes the extracted copy, shows the menu at the point and
    // runs the chosen item's script before it returns. A missing member (the archive's "error"
    // in place of a path) shows no menu and removes nothing. False when no menu was shown.
    bool popupMenuFile(const QString& extractedPath, const QPoint& at);

    // Rebuilds the menu's items from the captions: one item per caption, or one empty item when
    // there are none.
    void AddtoDynPop();
    // Runs the script of the item at index (nothing for an empty or missing script).
    void itemClicked(int index);

    const ListModel& captions() const { return m_captions; }
    const ListModel& scripts() const { return m_scripts; }
    QMenu& menu() { return m_menu; }
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

  private:
    ActionRunner* m_runner;
    ListModel m_captions;
    ListModel m_scripts;
    QMenu m_menu;
    Chooser m_chooser;
};

} // namespace korvane
