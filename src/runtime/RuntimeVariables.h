#pragma once

#include "core/ListModel.h"
#include "toolkit/ShownText.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace korvane {

// The runtime variables of a presentation: items "name#ver#value" of the main window's variable
// list, read by whole-value references ("{var}name"), inline references
// ("<var>name</var>", optionally followed by a display modifier and ";") and changed by the
// action "ver". The set of variables is fixed by the variables file; only values change.
//
// Blank items (blank lines of the variables file) are passed over by every scan, so a variable
// after a blank line is found like any other.
class RuntimeVariables {
  public:
    // The characters that the expansions of one page's texts may add together: eight
    // screenfuls of text, 16 Mi characters (32 MB). A page shows at most a screenful of any
    // text, but scripts read a label's caption or a text box's text back whole, so each text
    // keeps its whole expansion while the page's budget lasts; without the bound, a page of a
    // few kilobytes whose captions name a variable of megabytes many times asks for gigabytes.
    // Once the budget is spent, a text of the page keeps at most as many characters as it had
    // before its expansion: what would pass that is cut off. A text that is one reference and
    // nothing else shows the variable's own characters and adds none. No one expansion is
    // longer than the budget either, so an action's text, which is expanded when it runs and
    // dropped after, is cut at the same size, and so is a variable's value, however it is set
    // (the variables file, "ver", any other writer of the list): a value that would pass it is
    // cut off silently. Without that bound, a script that appends a variable to itself doubles
    // it at every step, and forty steps of a page of a few kilobytes asked for gigabytes.
    static constexpr qsizetype kPageTextBudget =
        8 * ShownText::kMaxScreenLines * ShownText::kMaxLineChars;

    // What one text of a page took of the page's budget. A text made again (a scrolling text,
    // when a variable changes) gives back what it took before it takes anew.
    struct PageTextShare {
        uint64_t page = 0;
        qsizetype chars = 0;
    };

    // Finds the text of the text box of a name on the current page, for new values written as
    // "{name}"; no value when the page has none (or the object directory cannot be read).
    using TextBoxLookup = std::function<std::optional<QString>(const QString& name)>;

    // Counts the changes of the list from now on, and bounds the values of its items (those it
    // holds and every one it is given) while this object lives.
    explicit RuntimeVariables(ListModel& list);
    ~RuntimeVariables();
    RuntimeVariables(const RuntimeVariables&) = delete;
    RuntimeVariables& operator=(const RuntimeVariables&) = delete;
    void setTextBoxLookup(TextBoxLookup lookup) { m_textBox = std::move(lookup); }

    // A text holding "{var}" becomes the value of the variable named after it (the last item of
    // that name; empty when none). Other texts come back unchanged. No value when the reference
    // cannot be read (the marker only in another letter case, or an item of that name without a
    // value part).
    std::optional<QString> resolveWholeReference(const QString& text) const;
    // Expands the first inline reference of text in place (see the class comment) and returns it.
    QString expandInlineReference(QString& text) const;

    // A new page is built: its texts have taken nothing of its budget.
    void startPage();
    // expandInlineReference for a text the page holds (a caption, a text box's text, a
    // scrolling text's caption), within what is left of the page's budget; `share` is what the
    // text took before, if anything, and becomes what it takes now.
    QString expandPageText(QString& text, PageTextShare& share);
    QString expandPageText(QString& text);
    // The characters that the texts of the current page took of its budget.
    qsizetype pageTextChars() const { return m_pageChars; }
    // How many texts were expanded: a reader can tell that a text was not made again.
    uint64_t textsExpanded() const { return m_textsExpanded; }
    // A count of the changes of the variables: the same text expands to the same result until
    // it moves.
    uint64_t changes() const { return m_changes; }
    // The shown value of a display modifier applied to text; no value on a division by zero or
    // an overflow.
    std::optional<QString> applyDisplayModifier(const QString& modifier, QStringView text) const;
    // The value of the last item named text exactly; no value when none.
    std::optional<QString> valueOf(const QString& text) const;
    // Rewrites every item named name with the operator; false when the assignment failed.
    bool rewriteValues(const QString& name, const QString& op, QString& newValue);
    // The action "ver": the name and the assignment ("=+#newvalue#5") as its arguments give them.
    bool assign(const QString& name, const QString& assignment);

  private:
    // The parts of an item, as views into it: scans compare names without copying them.
    struct Entry {
        QStringView name;
        std::optional<QStringView> value;
    };
    static std::optional<Entry> parse(QStringView item);
    // Cuts what an item holds after its first "#ver#" (its value, and any text after a second
    // marker, which no one reads) to kPageTextBudget characters.
    static void boundValue(QString& item);
    // The item of the name whose value is `value` followed by `more`, cut as boundValue cuts
    // it, written once: a value of megabytes is neither copied nor joined on the way.
    static QString itemOf(QStringView name, QStringView value, QStringView more = {});
    // The value of the last item named name, as a view into that item (valid until the list
    // changes): a value of megabytes is read where it is, never copied on the way.
    std::optional<QStringView> lastValueOf(QStringView name, bool* failed) const;
    // resolveWholeReference, with the value as a view into its item.
    std::optional<QStringView> wholeReferenceView(QStringView text, bool* unreadable) const;

    // Expands as expandInlineReference does, into at most maxChars characters; `made` tells
    // whether the text was written anew (a text that is one reference shares the value).
    QString expand(QString& text, qsizetype maxChars, bool* made) const;

    ListModel& m_list;
    TextBoxLookup m_textBox;
    uint64_t m_changes = 0;
    mutable uint64_t m_textsExpanded = 0;
    // The page being built, counted from 1 so that a share of no page matches none.
    uint64_t m_page = 1;
    qsizetype m_pageChars = 0;
};

} // namespace korvane
