#pragma once

#include <QString>

#include <optional>

namespace korvane {

class ActionInterpreter;
class PageSurface;
class TagAction;

// The commands that move to another page. None builds a page itself: each writes the target
// number into the window's page field, whose change builds the page and runs its opening actions
// before the write returns. Nothing moves while an alpha picture is being built.
namespace NavigationCommands {

// To the page the page list gives for the name in field 1; a name the list lacks, or a page
// whose file is missing, shows the box titled "Oops! Page not found".
void jumpToNamedPage(ActionInterpreter& self, const TagAction& action);
// To the next and the previous page whose page file exists.
void goToNextPage(ActionInterpreter& self, const TagAction& action);
void goToPreviousPage(ActionInterpreter& self, const TagAction& action);
// To page 1, and to the last page that exists.
void goToFirstPage(ActionInterpreter& self, const TagAction& action);
void goToLastPage(ActionInterpreter& self, const TagAction& action);

// The page number the page list gives for a name (items "name*#qk#*" + four skipped characters
// + number): the first item of that name wins; empty when no item has it. Blank items are passed
// over, so a blank line of the page names file hides nothing after it.
QString pageNumberOf(const PageSurface& window, const QString& name);

// The highest page number among the project's page files ("sys" + number + " .esr"); no value
// when there is none.
std::optional<int> lastExistingPage(PageSurface& window);

} // namespace NavigationCommands
} // namespace korvane
