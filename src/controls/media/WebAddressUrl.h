#pragma once

#include <QString>
#include <QUrl>

namespace korvane {

// The address a web view or media player loads for a text: an address with a scheme as it is, a
// path (with "/",
// "\" or a drive letter) as a local file found by the platform's path resolver, anything else
// as the user would type it; "" as an empty page.
class WebAddressUrl {
  public:
    static QUrl fromText(const QString& text);
};

} // namespace korvane
