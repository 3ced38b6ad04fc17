#pragma once

#include <QString>

#include <cstdint>

namespace korvane::SystemInfo {

// The machine's total visible memory as the last gathering formatted it (see FormatKiloBytes);
// empty until the first successful gathering. Readers take its leading number as megabytes.
QString TotalVisibleMemory();

// Reads the total memory the system reports (/proc/meminfo "MemTotal") into TotalVisibleMemory.
// A failing read leaves the earlier value.
void GatherSystemInfo();

// Below 1024: the digits and " KB"; up to 1073741823: the megabytes in single precision without
// unit ("1.5"); above that: the digits of kb.
QString FormatKiloBytes(int32_t kb);

// One registry value by its full path, as text; "" on any failure.
QString ReadRegistryValue(const QString& fullPath);

// Where the memory figure is read from (tests point it at a file of their own).
void setMemInfoPathForTesting(const QString& path);

} // namespace korvane::SystemInfo
