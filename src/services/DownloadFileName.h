#pragma once

#include <QString>

namespace korvane {

// The name a downloaded file is saved under, taken from its address. The address comes from a
// project or a server, so the name is made safe before it touches the disc: it is the last
// segment of the address's path (query and fragment play no part), decoded, with every
// separator, control character and leading or trailing blank removed, never "." or "..", and at
// most 255 bytes of UTF-8 long. A name that ends up empty is "download".
class DownloadFileName {
  public:
    static QString fromAddress(const QString& address);
    static const QString& fallbackName();
};

} // namespace korvane
