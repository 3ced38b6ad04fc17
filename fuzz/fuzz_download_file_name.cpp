// The name a download is saved under, from an address a project or a server gives: always a
// plain file name of at most 255 bytes, never a separator, a control character, "." or "..".
#include "services/DownloadFileName.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QString& address) {
    const QString name = korvane::DownloadFileName::fromAddress(address);
    if (name.isEmpty() || name == u"." || name == u".." || name.toUtf8().size() > 255 ||
        name.contains(u'/') || name.contains(u'\\') || name.trimmed() != name)
        std::abort();
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    check(QString::fromUtf8(bytes, qsizetype(size)));
    check(QString::fromLatin1(bytes, qsizetype(size)));
    return 0;
}
