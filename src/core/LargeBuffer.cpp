#include "core/LargeBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace korvane {

QString LargeBuffer::text(qsizetype size) {
    QString text(size, Qt::Uninitialized);
    adviseLargePages(text.data(), size * qsizetype(sizeof(QChar)));
    return text;
}

QString LargeBuffer::copy(QStringView characters) {
    if (characters.size() * qsizetype(sizeof(QChar)) < kMinBytes) return characters.toString();
    QString text = LargeBuffer::text(characters.size());
    std::copy(characters.begin(), characters.end(), text.begin());
    return text;
}

QByteArray LargeBuffer::bytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    adviseLargePages(bytes.data(), size);
    return bytes;
}

std::optional<QByteArray> LargeBuffer::read(QFile& file, qint64 size) {
    QByteArray buffer = bytes(size);
    const qint64 read = file.read(buffer.data(), size);
    if (read < 0) return std::nullopt;
    buffer.truncate(read);
    return buffer;
}

void LargeBuffer::adviseLargePages(void* data, qsizetype bytes) {
    if (bytes < kMinBytes) return;
    // The advice covers the whole large pages inside the buffer; the rest keeps small pages.
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const uintptr_t start = (uintptr_t(data) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (uintptr_t(data) + uintptr_t(bytes)) & ~(kLargePage - 1);
    // Advice only: where the system has no large pages, the buffer keeps small ones.
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace korvane
