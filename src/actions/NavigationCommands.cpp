#include "actions/NavigationCommands.h"
#include "storage/ProjectStorage.h"

#include "actions/ActionInterpreter.h"
#include "actions/TagAction.h"
#include "core/Conversions.h"
#include "core/PlatformServices.h"
#include "runtime/PageSurface.h"

#include <QRegularExpression>

namespace korvane::NavigationCommands {

namespace {

const QString kPageNumberSeparator = QStringLiteral("*#qk#*");

QString pageFile(const QString& number) {
    return QStringLiteral("sys") + number + QStringLiteral(" .esr");
}

bool pageExists(PageSurface& window, int number) {
    return window.storage.extractProjectMember(pageFile(QString::number(number))) !=
           ProjectStorage::kMissingMember;
}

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
    if (const auto current = currentPage(window)) window.setPreviousPage(int16_t(*current));
    window.pageNumber.setText(number);
    // The page movie's position bar is hidden here once the movie player is part of the window.
}

} // namespace

QString pageNumberOf(const PageSurface& window, const QString& name) {
    for (const QString& item : window.pageNames.items()) {
        if (item.isEmpty()) continue;
        const qsizetype at = item.indexOf(kPageNumberSeparator);
        if ((at < 0 ? item : item.left(at)) != name) continue;
        if (at < 0) return QString();
        const qsizetype from = at + kPageNumberSeparator.size();
        const qsizetype next = item.indexOf(kPageNumberSeparator, from);
        const QString part = item.mid(from, next < 0 ? -1 : next - from);
        if (part.size() < 4) return part;
        return conv::formatNumber(conv::leadingNumber(QStringView(part).mid(4)));
    }
    return QString();
}

std::optional<int> lastExistingPage(const PageSurface& window) {
    static const QRegularExpression pageName(QStringLiteral("^sys(\\d{1,9}) \\.esr$"),
                                             QRegularExpression::CaseInsensitiveOption);
    std::optional<int> last;
    for (const QString& member : window.storage.pageFiles.items()) {
        const auto match = pageName.match(member);
        if (!match.hasMatch()) continue;
        const int number = match.captured(1).toInt();
        if (number >= 1 && (!last || number > *last)) last = number;
    }
    return last;
}

void jumpToNamedPage(ActionInterpreter& self, const TagAction& action) {
    PageSurface& window = self.window();
    if (window.buildingAlphaPicture()) return;
    leaving(window);
    const auto name = action.field(1);
    if (!name) return;
    const QString number = pageNumberOf(window, *name);
    if (window.storage.extractProjectMember(pageFile(number)) == ProjectStorage::kMissingMember) {
        PlatformServices::current().messageBox(
            QStringLiteral("Oops! The page name (") + *name +
                QStringLiteral(") you are trying to access does not exist, or has been removed"),
            MsgBox::Critical, QStringLiteral("Oops! Page not found"));
        return;
    }
    if (window.pageNumber.Text() == number) return;
    goTo(window, number);
}

void goToNextPage(ActionInterpreter& self, const TagAction& /*action*/) {
    PageSurface& window = self.window();
    const auto current = currentPage(window);
    // Pages may have gaps: the search reaches up to the last page that exists, which may lie
    // beyond the page count.
    const int last =
        std::max(window.storage.pageFiles.ListCount(), lastExistingPage(window).value_or(0));
    if (window.buildingAlphaPicture() || !current || *current + 1 > last) return;
    leaving(window);
    for (int candidate = *current + 1; candidate <= last; ++candidate) {
        if (pageExists(window, candidate)) {
            goTo(window, QString::number(candidate));
            return;
        }
    }
}

void goToPreviousPage(ActionInterpreter& self, const TagAction& /*action*/) {
    PageSurface& window = self.window();
    const auto current = currentPage(window);
    if (window.buildingAlphaPicture() || !current || *current <= 1) return;
    leaving(window);
    for (int candidate = *current - 1; candidate >= 1; --candidate) {
        if (pageExists(window, candidate)) {
            goTo(window, QString::number(candidate));
            return;
        }
    }
}

void goToFirstPage(ActionInterpreter& self, const TagAction& /*action*/) {
    PageSurface& window = self.window();
    const auto current = currentPage(window);
    if (window.buildingAlphaPicture() || (current && *current == 1)) return;
    leaving(window);
    goTo(window, QStringLiteral("1"));
}

void goToLastPage(ActionInterpreter& self, const TagAction& /*action*/) {
    PageSurface& window = self.window();
    const auto last = lastExistingPage(window);
    const auto current = currentPage(window);
    if (window.buildingAlphaPicture() || !last || current == last) return;
    leaving(window);
    goTo(window, QString::number(*last));
}

} // namespace korvane::NavigationCommands
