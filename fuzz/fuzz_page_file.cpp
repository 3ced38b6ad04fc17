// A page file's bytes: records of fourteen items, and every field split at the separators the
// record kinds use, down to the property parts, the tooltip flags and the font style codes. The
// records read from the bytes, decoding field by field, are those of the decoded text.
#include "core/AnsiCodepage.h"
#include "loader/PageFileReader.h"
#include "loader/RecordFields.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    PageFileReader reader;
    reader.openBytes(bytes);
    PageFileReader decoded;
    decoded.openText(AnsiCodepage::decode(bytes));
    PageObjectRecord record;
    PageObjectRecord same;
    int records = 0;
    while (reader.next(record)) {
        if (!decoded.next(same) || same.fields != record.fields) std::abort();
        // Every record takes at least one character of the text per field but the last.
        if (++records > int(size) + 1) std::abort();
        for (const QString& field : record.fields) {
            for (const QString* separator : {&fields::kProps, &fields::kTip, &fields::kActions,
                                             &fields::kMovieEnd, &fields::kFileList}) {
                for (int n = 0; n < 16; ++n) {
                    const auto piece = fields::part(field, *separator, n);
                    if (!piece) break;
                    if (piece->size() > field.size()) std::abort();
                    fields::fontStyle(*piece);
                    fields::numberEquals(*piece, 1);
                }
            }
            const fields::TipSpec tip = fields::tipSpec(field);
            if (tip.tooltip.size() > field.size()) std::abort();
        }
    }
    if (decoded.next(same)) std::abort();
    return 0;
}
