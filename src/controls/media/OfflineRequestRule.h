#pragma once

#include <QString>
#include <QUrl>

namespace korvane {

// What a web view may ask for while it is offline: only what the disc itself holds. A file
// address is allowed when the file lies inside the disc's folder (found by the platform's path
// resolver, then judged on its real path, so ".." and links that lead out are refused); so are
// the addresses whose content comes with them or from the page itself (data:, blob:, the empty
// page about:blank and a frame's own about:srcdoc). Everything else is refused: web addresses of
// every kind (http, https, ws, wss, ftp), files outside the folder, file addresses that name a
// host, and any scheme not named here.
class OfflineRequestRule {
  public:
    static bool allows(const QUrl& url, const QString& discFolder);
};

} // namespace korvane
