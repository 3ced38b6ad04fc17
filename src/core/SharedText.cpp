#include "core/SharedText.h"

namespace korvane::SharedText {

QString tail(const QString& text, qsizetype from) {
    if (from <= 0) return text;
    if (from >= text.size()) return QString(text.constData(), 0);
    // The text's block is shared with one more reference; only the start of what is seen moves,
    // as it does when a text's first characters are removed, and the end, where the closing
    // zero lies, stays.
    QString::DataPointer shared = text.data_ptr();
    shared.setBegin(shared.data() + from);
    shared.size -= from;
    return QString(std::move(shared));
}

} // namespace korvane::SharedText
