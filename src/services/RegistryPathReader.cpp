/*
 * Splits a full registry path into root, key and value name, expands a short root name and reads
 * the value as text from the shared RegistryStore. A failed step yields an empty string, so a
 * caller cannot tell a missing value from an empty one.
 */
#include "services/RegistryPathReader.h"

#include "core/RegistryStore.h"

namespace korvane::RegistryPathReader {

namespace {

QString rootFromShellName(QStringView name) {
    struct Alias {
        const char16_t* shortName;
        const char16_t* fullName;
    };
    static const Alias aliases[] = {
        {u"HKCU", u"HKEY_CURRENT_USER"},   {u"HKLM", u"HKEY_LOCAL_MACHINE"},
        {u"HKCR", u"HKEY_CLASSES_ROOT"},   {u"HKU", u"HKEY_USERS"},
        {u"HKCC", u"HKEY_CURRENT_CONFIG"},
    };
    for (const Alias& alias : aliases) {
        if (name.compare(QStringView(alias.shortName), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(alias.fullName);
    }
    // An empty answer here ends RegReadValue before the store is queried.
    return RegistryStore::canonicalRootName(name);
}

} // namespace

QString RegReadValue(const QString& FullPath) {
    const qsizetype last = FullPath.lastIndexOf(u'\\');
    if (last < 0) return {};
    const QString keyPath = FullPath.left(last);
    const QString valueName = FullPath.mid(last + 1);

    const qsizetype firstSeparator = keyPath.indexOf(u'\\');
    const QString root = rootFromShellName(
        firstSeparator < 0 ? QStringView(keyPath) : QStringView(keyPath).left(firstSeparator));
    if (root.isEmpty()) return {};
    // mid keeps the leading backslash: HKCU\Software\App\Name queries key
    // HKEY_CURRENT_USER\Software\App for value Name.
    const QString storePath = firstSeparator < 0 ? root : root + keyPath.mid(firstSeparator);

    const RegistryStore::Read read = RegistryStore::shared().queryValue(storePath, valueName);
    if (!read.ok()) return {};
    return read.value.toText(false); // binary data has no text form here
}

} // namespace korvane::RegistryPathReader
