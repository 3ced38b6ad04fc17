/*
 * Tests the trimmed text in a fixed order: empty, path, full address, then Qt's guess at typed
 * input. Paths come first, so the drive letter in "C:/a" is not read as a scheme.
 */
#include "controls/media/WebAddressUrl.h"

#include "core/PathResolver.h"

namespace korvane {

QUrl WebAddressUrl::fromText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return QUrl(QStringLiteral("about:blank"));
    const bool looksLikePath =
        trimmed.startsWith('/') || trimmed.contains('\\') ||
        (trimmed.size() > 1 && trimmed.at(1) == ':' && !trimmed.contains(QStringLiteral("://")));
    if (looksLikePath) return QUrl::fromLocalFile(PathResolver::resolve(trimmed));
    const QUrl url(trimmed);
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1) return url;
    return QUrl::fromUserInput(trimmed);
}

} // namespace korvane
