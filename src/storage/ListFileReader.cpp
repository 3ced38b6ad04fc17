/*
 * Fills list models from files through a reader local to each call; the two split loaders share
 * one item loop and differ only in which lists they clear first.
 */
#include "storage/ListFileReader.h"

#include "core/SequentialReader.h"

namespace korvane::ListFileReader {

namespace {

const QString kSplit = QStringLiteral("##qk##");

void readSplitItems(const QString& path, ListModel& first, ListModel& second) {
    SequentialReader reader;
    if (!reader.open(path)) return;
    QString item;
    while (reader.readItem(item)) {
        const QStringList pieces = item.split(kSplit);
        // Splitting yields at least one piece, so at(0) is valid for any item. The text is added
        // before the piece count is tested, which can leave the first list one longer than the
        // second.
        if (!first.AddItem(pieces.at(0)) || pieces.size() < 2) return;
        if (!second.AddItem(pieces.at(1))) return;
    }
}

} // namespace

void LoadLineListFile(const QString& path, ListModel& list) {
    list.Clear();
    SequentialReader reader;
    if (!reader.open(path)) return;
    QString line;
    while (reader.readLine(line)) {
        if (!list.AddItem(line)) return;
    }
}

void LoadSplitListFile(const QString& path, ListModel& first, ListModel& second) {
    first.Clear();
    second.Clear();
    readSplitItems(path, first, second);
}

void LoadItemListFile(const QString& path, ListModel& list) {
    list.Clear();
    SequentialReader reader;
    if (!reader.open(path)) return;
    QString item;
    while (reader.readItem(item)) {
        if (!list.AddItem(item)) return;
    }
}

void LoadSplitComboFile(const QString& path, ListModel& combo, ListModel& list) {
    list.Clear();
    readSplitItems(path, combo, list);
}

} // namespace korvane::ListFileReader
