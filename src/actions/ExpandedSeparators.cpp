/*
 * Compares an action's text before and after a variable was expanded and stops certain commands
 * when the expansion brought in new separators.
 */
#include "actions/ExpandedSeparators.h"

#include "actions/TagAction.h"
#include "core/PlatformServices.h"

#include <array>

namespace korvane {

bool ExpandedSeparators::refuse(const QString& before, const QString& after) {
    static const std::array<const char16_t*, 4> guarded = {u"EXE", u"doscmd", u"runatstartup",
                                                           u"CVALUE"};
    static const std::array<const char16_t*, 6> separators = {
        u"***Sepa***", u"***IF***", u"**qk**", u"#**qk**#", u"##fixed##", u"UPX#"};
    // An action that no reference changed is the same text: nothing to compare.
    if ((before.constData() == after.constData() && before.size() == after.size()) ||
        before == after)
        return false;
    // The command word is the text up to the first field separator, or the whole text when there
    // is none.
    const qsizetype end = TextSearch::indexOf(before, TagAction::kFieldSeparator);
    const QStringView command = QStringView(before).first(end < 0 ? before.size() : end);
    bool isGuarded = false;
    for (const char16_t* word : guarded)
        isGuarded = isGuarded || command == QStringView(word);
    if (!isGuarded) return false;
    for (const char16_t* separator : separators) {
        const QStringView marker(separator);
        // Counts are compared because the author's own separators are allowed: two "***Sepa***"
        // before and three after is refused, two and two passes. The first marker that grew is the
        // one reported, so an added "#**qk**#" is named as "**qk**", which it contains.
        if (after.count(marker) > before.count(marker)) {
            PlatformServices::current().messageBox(
                QStringLiteral("The action \"%1\" was not run: a variable's value holds the "
                               "marker \"%2\", which cannot stand in its arguments.")
                    .arg(command.toString(), marker.toString()),
                MsgBox::OkOnly | MsgBox::Exclamation,
                PlatformServices::current().applicationTitle());
            return true;
        }
    }
    return false;
}

} // namespace korvane
