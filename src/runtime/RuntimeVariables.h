#pragma once

#include "core/ListModel.h"

#include <QString>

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
    // An expanded text holds at most this many characters: a caption that names a variable of
    // megabytes thousands of times would otherwise ask for terabytes. The rest is cut off.
    static constexpr qsizetype kMaxExpandedChars = qsizetype(1) << 26;

    // Finds the text of the text box of a name on the current page, for new values written as
    // "{name}"; no value when the page has none (or the object directory cannot be read).
    using TextBoxLookup = std::function<std::optional<QString>(const QString& name)>;

    explicit RuntimeVariables(ListModel& list) : m_list(list) {}
    void setTextBoxLookup(TextBoxLookup lookup) { m_textBox = std::move(lookup); }

    // A text holding "{var}" becomes the value of the variable named after it (the last item of
    // that name; empty when none). Other texts come back unchanged. No value when the reference
    // cannot be read (the marker only in another letter case, or an item of that name without a
    // value part).
    std::optional<QString> resolveWholeReference(const QString& text) const;
    // Expands the first inline reference of text in place (see the class comment) and returns it.
    QString expandInlineReference(QString& text) const;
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
    // The value of the last item named name, as a view into that item (valid until the list
    // changes): a value of megabytes is read where it is, never copied on the way.
    std::optional<QStringView> lastValueOf(QStringView name, bool* failed) const;
    // resolveWholeReference, with the value as a view into its item.
    std::optional<QStringView> wholeReferenceView(QStringView text, bool* unreadable) const;

    ListModel& m_list;
    TextBoxLookup m_textBox;
};

} // namespace korvane
