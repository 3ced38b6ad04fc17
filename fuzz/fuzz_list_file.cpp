// A list file read by each of the four list readers: lines, split items (menus and combo lists)
// and whole items (slide shows and galleries). Lists stay within their capacity, and the two
// lists of a split reader stay aligned item by item (the first at most one ahead, when an item
// without its action part ends the reading).
#include "FuzzWorkspace.h"
#include "core/ListModel.h"
#include "storage/ListFileReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const QString path =
        fuzz::FuzzWorkspace::instance().writeFile(QStringLiteral("list.lst"), data, size);
    ListModel first;
    ListModel second;
    const auto aligned = [&] {
        const int ahead = first.ListCount() - second.ListCount();
        if (ahead < 0 || ahead > 1 || first.ListCount() > ListModel::kMaxItems) std::abort();
    };

    ListFileReader::LoadLineListFile(path, first);
    if (first.ListCount() > ListModel::kMaxItems) std::abort();
    ListFileReader::LoadItemListFile(path, first);
    if (first.ListCount() > ListModel::kMaxItems) std::abort();
    ListFileReader::LoadSplitListFile(path, first, second);
    aligned();
    first.Clear();
    ListFileReader::LoadSplitComboFile(path, first, second);
    aligned();
    return 0;
}
