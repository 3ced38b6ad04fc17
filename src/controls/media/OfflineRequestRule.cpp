#include "controls/media/OfflineRequestRule.h"

#include "core/FolderContainment.h"
#include "core/PathResolver.h"

namespace korvane {

bool OfflineRequestRule::allows(const QUrl& url, const QString& discFolder) {
    const QString scheme = url.scheme().toLower();
    if (scheme == u"data" || scheme == u"blob") return true;
    if (scheme == u"about") return url.path() == u"blank" || url.path() == u"srcdoc";
    if (scheme != u"file") return false;
    // A file address with a host ("file://server/share") names a file of another machine.
    if (!url.host().isEmpty()) return false;
    const QString path = url.toLocalFile();
    if (path.isEmpty() || path.size() > FolderContainment::kMaxPathLength) return false;
    return FolderContainment::contains(discFolder, PathResolver::resolve(path));
}

} // namespace korvane
