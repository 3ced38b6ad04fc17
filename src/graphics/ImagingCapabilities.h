#pragma once

#include <cstdint>

namespace korvane {

// What the image engine may assume of the system it runs on. The design derives these from the
// Windows version it finds; here one fixed profile stands for this platform (a current Windows
// NT-family system: version 6.3, with the drawing library available), and tests put another in
// its place to reach the other branches.
struct ImagingCapabilities {
    int32_t platformId = 2; // 1: the Windows 9x family; 2: the NT family
    int32_t majorVersion = 6;
    int32_t minorVersion = 3;
    int32_t servicePackMajor = 0;
    // The decoder for other formats can start (our stand-in for the system's GDI+).
    bool drawingLibraryPresent = true;

    // The capability bits of an image object made under this profile.
    int32_t capabilityFlags() const;

    static const ImagingCapabilities& current();
    static void setForTesting(const ImagingCapabilities& profile);
    static void resetForTesting();
};

} // namespace korvane
