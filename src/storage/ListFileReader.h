#pragma once

#include "core/ListModel.h"

#include <QString>

namespace korvane {

// The readers of the project's list files. A list file is read either line by line or item by
// item (the sequential item syntax); a split item is a text part, "##qk##" and an action part.
// Each reading has its own stream, so a reader started meanwhile cannot cut another one off.
// Any error (a missing file, a split item without "##qk##", a full list) ends the reading at
// once without a message; what was added until then stays.
namespace ListFileReader {

// Clears the list, then adds every line unchanged.
void LoadLineListFile(const QString& path, ListModel& list);
// Clears both lists, then adds each item's text part to the first and its action part to the
// second. An item without "##qk##" has its text part added to the first list and ends the read.
void LoadSplitListFile(const QString& path, ListModel& first, ListModel& second);
// Clears the list, then adds every item unsplit.
void LoadItemListFile(const QString& path, ListModel& list);
// As LoadSplitListFile, except that only the second list is cleared: the combo box's caller
// clears the combo box beforehand.
void LoadSplitComboFile(const QString& path, ListModel& combo, ListModel& list);

} // namespace ListFileReader
} // namespace korvane
