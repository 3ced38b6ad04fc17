#pragma once

#include <QString>

namespace korvane::RegistryPathReader {

// One registry value read by its full path in the scripting shell's form ("HKCU\Software\..."),
// as text:
//  - the root is a full root name or an abbreviation (HKCU, HKLM, HKCR, HKU, HKCC), in any case;
//  - the last "\" separates the key from the value name; a path ending in "\" names the key's
//    default value;
//  - a text value gives its text, a number its decimal digits (signed 32-bit);
//  - anything else (missing key or value, a binary value, a malformed path) gives "".
QString RegReadValue(const QString& FullPath);

} // namespace korvane::RegistryPathReader
