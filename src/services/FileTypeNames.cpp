/*
 * Turns a file extension into its description through two chained registry lookups: the
 * extension's default value names a class, and that class's default value is the description. A
 * failed read comes back as an empty text, so every miss ends in the same fallback built from the
 * extension.
 */
#include "services/FileTypeNames.h"

#include "core/AnsiCodepage.h"
#include "core/RegistryStore.h"

namespace korvane::FileTypeNames {

QString FileTypeName(const QString& Extension) {
    const QString className = ReadClassesRootValue(Extension, QString());
    const QString description = ReadClassesRootValue(className, QString());
    if (!description.isEmpty()) return description;
    return Extension + QStringLiteral(" File");
}

QString ReadClassesRootValue(const QString& KeyName, const QString& ValueName) {
    const QString path = KeyName.isEmpty() ? QStringLiteral("HKEY_CLASSES_ROOT")
                                           : QStringLiteral("HKEY_CLASSES_ROOT\\") + KeyName;
    const RegistryStore::Read read = RegistryStore::shared().queryValue(path, ValueName);
    if (!read.ok()) return {};
    // The type is not checked: whatever is stored reads as text.
    return read.value.toText();
}

} // namespace korvane::FileTypeNames
