// The bracketed folder names of the actions ("[Desktop]", "[Temp]" ...), as a copy, download or
// program action gives them: the whole text, and the part before a fixed-path marker. A name
// stands for a folder of the user's (an absolute path without a trailing separator) or for
// nothing.
#include "FuzzWorkspace.h"
#include "services/FolderMacro.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QString& text) {
    const QString folder = korvane::FolderMacro::resolve(text);
    if (folder.isEmpty()) return;
    if (!folder.startsWith(u'/') || (folder.size() > 1 && folder.endsWith(u'/'))) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvane::fuzz::FuzzWorkspace::instance();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    check(text);
    const qsizetype close = text.indexOf(u']');
    if (close >= 0) check(text.left(close + 1));
    return 0;
}
