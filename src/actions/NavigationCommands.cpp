/*
 * Turns navigation commands into writes of the window's page number field. The relative moves and
 * the jump to the last page take their targets from the page files the project lists, so gaps in
 * the numbering are skipped. A jump by name takes its number from the page list and checks the
 * page's file before moving, while the move to page 1 checks no file. Moves that go ahead end in
 * goTo, which records the page being left before it writes the new number.
 */
#include "actions/NavigationCommands.h"
#include "storage/ProjectStorage.h"

#include "actions/ActionInterpreter.h"
#include "actions/TagAction.h"
#include "core/Conversions.h"
#include "core/PlatformServices.h"
#include "runtime/PageSurface.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace korvane::NavigationCommands {

namespace {

const QString kPageNumberSeparator = QStringLiteral("*#qk#*");

// The blank before the dot is part of the member name: page 12 is "sys12 .esr".
QString pageFile(const QString& number) {
    return QStringLiteral("sys") + number + QStringLiteral(" .esr");
}

// The numbers of the page files the archive lists, in ascending order. The navigation steps
// through these rather than asking the archive for every number in between, which could be
// almost a billion look-ups for pages 1 and 999999999.
std::vector<int> existingPages(PageSurface& window) {
    // At most nine digits, so the largest match, 999999999, still fits an int and toInt cannot
    // overflow. Page 0 and numbers with leading zeros do not match.
    static const QRegularExpression pageName(QStringLiteral("^sys([1-9]\\d{0,8}) \\.esr$"),
                                             QRegularExpression::CaseInsensitiveOption);
    window.storage.listAllProjectMembers();
    std::vector<int> numbers;
    for (const QString& member : window.storage.pageFiles.items()) {
        const auto match = pageName.match(member);
        if (match.hasMatch()) numbers.push_back(match.captured(1).toInt());
    }
    std::sort(numbers.begin(), numbers.end());
    // The pattern ignores case, so "sys2 .esr" and "SYS2 .esr" would both give 2. unique drops
    // only adjacent equals, hence the sort first.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// No value when the page field does not hold a usable number; callers must handle that case.
std::optional<int> currentPage(const PageSurface& window) {
    const auto number = conv::localeNumber(window.pageNumber.Text());
    if (!number) return std::nullopt;
    return conv::toLong(*number);
}

// The steps every navigation that goes ahead takes first.
void leaving(PageSurface& window) {
    window.firstNavigationPending.setText(QStringLiteral("0"));
    window.windowKind.setText(QString());
}

void goTo(PageSurface& window, const QString& number) {
    // The previous page is taken from the field before the write below, because that write builds
    // the new page before it returns.
    if (const auto current = currentPage(window)) window.setPreviousPage(int16_t(*current));
    window.pageNumber.setText(number);
    // The page movie's position bar is hidden here once the movie player is part of the window.
}

} // namespace

// "Home*#qk#*abcd12" gives 12: the name ends at index 4, the part starts at 10, and its first four
// characters are dropped. A further separator ends the part. A matching item without any separator
// ends the search with an empty result.
QString pageNumberOf(const PageSurface& window, const QString& name) {
    for (const QString& item : window.pageNames.items()) {
        if (item.isEmpty()) continue;
        const qsizetype at = item.indexOf(kPageNumberSeparator);
        if ((at < 0 ? item : item.left(at)) != name) continue;
        if (at < 0) return QString();
        const qsizetype from = at + kPageNumberSeparator.size();
        const qsizetype next = item.indexOf(kPageNumberSeparator, from);
        const QString part = item.mid(from, next < 0 ? -1 : next - from);
        // Too short to hold the four skipped characters, so the part is returned as it stands.
        if (part.size() < 4) return part;
        return conv::formatNumber(conv::leadingNumber(QStringView(part).mid(4)));
    }
    return QString();
}

std::optional<int> lastExistingPage(PageSurface& window) {
    const std::vector<int> pages = existingPages(window);
    if (pages.empty()) return std::nullopt;
    return pages.back();
}

void jumpToNamedPage(ActionInterpreter& self, const TagAction& action) {
    PageSurface& window = self.window();
    if (window.buildingAlphaPicture()) return;
    leaving(window);
    const auto name = action.field(1);
    if (!name) return;
    // An unknown name gives an empty number, so the check below looks for "sys .esr".
    const QString number = pageNumberOf(window, *name);
    // The copy made for this check is the one the page build reads.
    if (window.storage.extractProjectMemberKept(pageFile(number)) ==
        ProjectStorage::kMissingMember) {
        PlatformServices::current().messageBox(
            QStringLiteral("Oops! The page name (") + *name +
                QStringLiteral(") you are trying to access does not exist, or has been removed"),
            MsgBox::Critical, QStringLiteral("Oops! Page not found"));
        return;
    }
    // Compared only after the file check, so a missing file is reported even when its number is
    // already in the field.
    if (window.pageNumber.Text() == number) return;
    goTo(window, number);
}

void goToNextPage(ActionInterpreter& self, const TagAction& /*action*/) {
    PageSurface& window = self.window();
    const auto current = currentPage(window);
    if (window.buildingAlphaPicture() || !current) return;
    const std::vector<int> pages = existingPages(window);
    // The first number above the current one, which need not have a file itself: with pages 1, 3
    // and 7, both 3 and 4 lead to 7.
    const auto next = std::upper_bound(pages.begin(), pages.end(), *current);
    if (next == pages.end()) return;
    leaving(window);
    goTo(window, QString::number(*next));
}

void goToPreviousPage(ActionInterpreter& self, const TagAction& /*action*/) {
    PageSurface& window = self.window();
    const auto current = currentPage(window);
    if (window.buildingAlphaPicture() || !current || *current <= 1) return;
    leaving(window);
    const std::vector<int> pages = existingPages(window);
    // The first number not below the current one, so the entry before it is the target: with pages
    // 1, 3 and 7, page 4 finds 7 and steps back to 3. At begin there is no lower page to step to.
    const auto previous = std::lower_bound(pages.begin(), pages.end(), *current);
    if (previous == pages.begin()) return;
    goTo(window, QString::number(*std::prev(previous)));
}

void goToFirstPage(ActionInterpreter& self, const TagAction& /*action*/) {
    PageSurface& window = self.window();
    const auto current = currentPage(window);
    // A page field that holds no number does not stop this move.
    if (window.buildingAlphaPicture() || (current && *current == 1)) return;
    leaving(window);
    goTo(window, QStringLiteral("1"));
}

void goToLastPage(ActionInterpreter& self, const TagAction& /*action*/) {
    PageSurface& window = self.window();
    const auto last = lastExistingPage(window);
    const auto current = currentPage(window);
    // last has a value by the time the two are compared, so an unreadable current page counts as
    // different and the move goes ahead.
    if (window.buildingAlphaPicture() || !last || current == last) return;
    leaving(window);
    goTo(window, QString::number(*last));
}

} // namespace korvane::NavigationCommands
