// The registry store's file: every key and value it lists can be read, a value written into it
// reads back as written, and a name survives the file's own encoding.
#include "FuzzWorkspace.h"
#include "core/RegistryStore.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Walks the keys under a path, at most `budget` of them in all.
void walk(korvane::RegistryStore& store, const QString& path, int depth, int& budget) {
    if (depth > 64 || --budget < 0) return;
    for (const QString& value : store.valueNames(path))
        store.queryValue(path, value);
    for (const QString& sub : store.subKeyNames(path))
        walk(store, path + u'\\' + sub, depth + 1, budget);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const auto& workspace = fuzz::FuzzWorkspace::instance();
    const QString path = workspace.writeFile(QStringLiteral("registry.ini"), data, size);
    RegistryStore store(path);
    int budget = 256;
    for (const QString& root : RegistryStore::rootNames())
        walk(store, root, 0, budget);

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (RegistryStore::decodeName(RegistryStore::encodeName(text)) != text) std::abort();

    const QString key = QStringLiteral("HKEY_CURRENT_USER\\Fuzz");
    if (store.createKey(key) == 0) {
        const RegistryValue value = RegistryValue::fromText(text.left(256));
        if (store.setValue(key, text.left(64), value) == 0) {
            const auto read = store.queryValue(key, text.left(64));
            if (!read.ok() || !(read.value == value)) std::abort();
        }
    }
    return 0;
}
