// A play list read by each of its four readers (M3U, PLS, ASX, WPL; the first byte chooses the
// file name's extension, the rest is the list), once from its text and once from a file. Every
// list stays within its bounds: at most kMaxEntries entries, none empty, none longer than an
// entry may be once joined to its folder, and the file and the text read alike.
#include "FuzzWorkspace.h"
#include "controls/media/PlayList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    if (size == 0) return 0;
    static const char* const names[] = {"list.m3u", "list.m3u8", "list.pls", "list.asx",
                                        "list.wax", "list.wvx",  "list.wpl", "list.txt"};
    const QString name = QLatin1String(names[data[0] % 8]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const fuzz::FuzzWorkspace& workspace = fuzz::FuzzWorkspace::instance();

    const QStringList parsed = PlayList::parse(name, bytes, workspace.folder());
    if (parsed.size() > PlayList::kMaxEntries) std::abort();
    for (const QString& entry : parsed)
        if (entry.isEmpty() ||
            entry.size() > workspace.folder().size() + 1 + PlayList::kMaxEntryLength)
            std::abort();

    const std::optional<QStringList> read = PlayList::read(workspace.writeFile(name, bytes));
    if (read.has_value() != PlayList::isPlayList(name)) std::abort();
    if (read && *read != parsed) std::abort();
    return 0;
}
