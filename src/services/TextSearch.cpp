/*
 * Rejects or accepts on the two lengths first, then searches the texts as given or in lower-cased
 * copies of both.
 */
#include "services/TextSearch.h"

namespace korvane::TextSearch {

bool ContainsText(const QString& Needle, const QString& Text, bool MatchCase) {
    if (Text.isEmpty() || Needle.size() > Text.size()) return false;
    if (Needle.isEmpty()) return true;
    if (MatchCase) return Text.contains(Needle, Qt::CaseSensitive);
    return Text.toLower().contains(Needle.toLower(), Qt::CaseSensitive);
}

} // namespace korvane::TextSearch
