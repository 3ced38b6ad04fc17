#pragma once

#include <QString>

namespace korvane::FileTypeNames {

// The type description of a file extension such as ".txt": the default value of the class key
// that HKEY_CLASSES_ROOT\Extension names; Extension + " File" when there is none (".zzz File").
// On this platform the registry store answers these keys from the MIME database where it holds
// none of its own.
QString FileTypeName(const QString& Extension);

// A value of HKEY_CLASSES_ROOT\KeyName as text (ValueName empty: the default value), or "".
QString ReadClassesRootValue(const QString& KeyName, const QString& ValueName);

} // namespace korvane::FileTypeNames
