#include "runtime/RuntimeVariables.h"

#include "core/Conversions.h"
#include "core/LargeBuffer.h"
#include "core/SharedText.h"
#include "core/TextSearch.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Whether item begins with name. The first characters are compared before the rest, so that
// most items of a long variable list are passed at once.
bool beginsWith(QStringView item, QStringView name) {
    return name.isEmpty() ||
           (item.size() >= name.size() && item.front() == name.front() && item.startsWith(name));
}

const QString kVer = QStringLiteral("#ver#");
const QString kWhole = QStringLiteral("{var}");
const QString kOpen = QStringLiteral("<var>");
const QString kClose = QStringLiteral("</var>");

// The text between the first marker and the next one (or the end).
QStringView firstPiece(QStringView text, QStringView marker) {
    const qsizetype at = TextSearch::indexOf(text, marker);
    if (at < 0) return {};
    const qsizetype from = at + marker.size();
    const qsizetype next = TextSearch::indexOf(text, marker, from);
    return text.sliced(from, (next < 0 ? text.size() : next) - from);
}

// A value found as a view into an item of the list that ends where its item ends (a value
// without a later "#ver#"), as a text sharing the item's characters; no value for another.
std::optional<QString> sharedValue(const QStringList& items, QStringView value) {
    for (const QString& item : items) {
        const QChar* begin = item.constData();
        if (value.data() >= begin && value.data() + value.size() == begin + item.size())
            return SharedText::tail(item, value.data() - begin);
    }
    return std::nullopt;
}

// A value found as a view into an item of the list, as a text of its own.
QString valueText(const QStringList& items, QStringView value) {
    if (auto shared = sharedValue(items, value)) return *std::move(shared);
    return LargeBuffer::copy(value);
}

std::optional<QString> numberText(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return conv::formatNumber(value);
}

} // namespace

std::optional<RuntimeVariables::Entry> RuntimeVariables::parse(QStringView item) {
    if (item.isEmpty()) return std::nullopt;
    const qsizetype at = TextSearch::indexOf(item, kVer);
    if (at < 0) return Entry{item, std::nullopt};
    return Entry{item.first(at), firstPiece(item.sliced(at), kVer)};
}

std::optional<QStringView> RuntimeVariables::lastValueOf(QStringView name, bool* failed) const {
    std::optional<QStringView> result;
    *failed = false;
    for (const QString& item : m_list.items()) {
        // An item whose name part is the name begins with it; the others are passed cheaply.
        if (!beginsWith(item, name)) continue;
        const auto entry = parse(item);
        if (!entry || entry->name != name) continue;
        if (!entry->value) {
            // An item of that name without a value part cannot be read.
            *failed = true;
            return std::nullopt;
        }
        result = entry->value;
    }
    return result;
}

std::optional<QStringView> RuntimeVariables::wholeReferenceView(QStringView text,
                                                                bool* unreadable) const {
    *unreadable = false;
    bool failed = false;
    const auto value = lastValueOf(firstPiece(text, kWhole).trimmed(), &failed);
    if (failed) *unreadable = true;
    return value;
}

std::optional<QString> RuntimeVariables::resolveWholeReference(const QString& text) const {
    // The marker in any letter case holds "{", which most texts do not: they need no search
    // that compares letters without regard to case.
    if (!TextSearch::contains(text, u"{") || !text.contains(kWhole, Qt::CaseInsensitive))
        return text;
    if (!TextSearch::contains(text, kWhole)) return std::nullopt;
    bool unreadable = false;
    const auto value = wholeReferenceView(text, &unreadable);
    if (unreadable) return std::nullopt;
    return value ? valueText(m_list.items(), *value) : QString();
}

std::optional<QString> RuntimeVariables::valueOf(const QString& text) const {
    bool failed = false;
    const auto value = lastValueOf(text, &failed);
    return value ? std::optional<QString>(valueText(m_list.items(), *value)) : std::nullopt;
}

std::optional<QString> RuntimeVariables::applyDisplayModifier(const QString& modifier,
                                                              QStringView text) const {
    if (modifier.isEmpty()) return QString();
    const QChar op = modifier.at(0);
    QString operand = modifier;
    operand.remove(op);
    const double value = conv::leadingNumber(text);
    const double right = conv::leadingNumber(operand);
    switch (op.unicode()) {
    case u'+':
        return numberText(value + right);
    case u'-':
        return numberText(value - right);
    case u'*':
        return numberText(value * right);
    case u'/':
        if (right == 0) return std::nullopt;
        return numberText(value / right);
    case u'&':
        return text.toString() + operand;
    default:
        return QString();
    }
}

RuntimeVariables::RuntimeVariables(ListModel& list) : m_list(list) {
    m_list.setChangeHandler([this] { ++m_changes; });
    m_list.setItemRule(boundValue);
}

RuntimeVariables::~RuntimeVariables() {
    m_list.setItemRule({});
    m_list.setChangeHandler({});
}

void RuntimeVariables::boundValue(QString& item) {
    // An item no longer than the marker and the bound holds no value beyond the bound.
    if (item.size() <= kVer.size() + kPageTextBudget) return;
    const qsizetype at = TextSearch::indexOf(item, kVer);
    if (at < 0) return;
    const qsizetype end = at + kVer.size() + kPageTextBudget;
    if (item.size() > end) item = LargeBuffer::copy(QStringView(item).first(end));
}

QString RuntimeVariables::itemOf(QStringView name, QStringView value, QStringView more) {
    const qsizetype first = qMin(value.size(), kPageTextBudget);
    const qsizetype second = qMin(more.size(), kPageTextBudget - first);
    QString item = LargeBuffer::text(name.size() + kVer.size() + first + second);
    QChar* out = item.data();
    out = std::copy(name.begin(), name.end(), out);
    out = std::copy(kVer.begin(), kVer.end(), out);
    out = std::copy(value.begin(), value.begin() + first, out);
    std::copy(more.begin(), more.begin() + second, out);
    return item;
}

QString RuntimeVariables::expandInlineReference(QString& text) const {
    bool made = false;
    return expand(text, kPageTextBudget, &made);
}

void RuntimeVariables::startPage() {
    ++m_page;
    m_pageChars = 0;
}

QString RuntimeVariables::expandPageText(QString& text) {
    PageTextShare once;
    return expandPageText(text, once);
}

QString RuntimeVariables::expandPageText(QString& text, PageTextShare& share) {
    if (share.page == m_page) m_pageChars -= share.chars;
    share = {m_page, 0};
    const qsizetype before = text.size();
    bool made = false;
    expand(text, qMin(kPageTextBudget, before + (kPageTextBudget - m_pageChars)), &made);
    // What the text added is taken from the budget; a text sharing a value's characters adds none.
    if (made) share.chars = qMax<qsizetype>(0, text.size() - before);
    m_pageChars += share.chars;
    return text;
}

QString RuntimeVariables::expand(QString& text, qsizetype maxChars, bool* made) const {
    *made = false;
    // The marker in any letter case starts with "</", which most texts do not hold: they need
    // no search that compares letters without regard to case.
    if (!TextSearch::contains(text, u"</") || !text.contains(kClose, Qt::CaseInsensitive))
        return text;
    const qsizetype close = TextSearch::indexOf(text, kClose);
    if (close < 0) return text; // the marker only in another letter case: nothing can be split
    ++m_textsExpanded;
    // The parts are read as views of the text; the text is written anew once, at the end.
    const QStringView head = QStringView(text).first(close);
    const QStringView tail = firstPiece(QStringView(text).sliced(close), kClose);

    std::optional<QString> modifier;
    const qsizetype semicolon = tail.indexOf(u';');
    if (semicolon >= 0) modifier = tail.first(semicolon).toString();

    const QString name = firstPiece(head, kOpen).toString();
    bool unreadable = false;
    const std::optional<QStringView> found =
        wholeReferenceView(QString(kWhole + name), &unreadable);
    // The value stays a view into its item unless a modifier makes a new one.
    QStringView value = unreadable ? QStringView() : found.value_or(QStringView());
    std::optional<QString> shown;
    if (modifier) {
        shown = applyDisplayModifier(*modifier, value);
        if (shown) value = *shown;
    }
    // A text that is one reference and nothing else shows the value whole, sharing its
    // characters, unless it holds a closing marker, which is taken out as from any expanded
    // text, or ends before its item does.
    if (!modifier && text.size() == kOpen.size() + name.size() + kClose.size() &&
        text.startsWith(kOpen) && text.endsWith(kClose) && !TextSearch::contains(value, kClose)) {
        if (auto shared = sharedValue(m_list.items(), value)) {
            text = *std::move(shared);
            return text;
        }
    }
    *made = true;
    QString expanded =
        TextSearch::contains(head, kOpen)
            ? TextSearch::replaced(text, QString(kOpen + name), value, maxChars)
            : LargeBuffer::copy(QStringView(text).first(qMin(text.size(), maxChars)));
    // The new text is the only holder of its characters: the markers are taken out in place.
    if (modifier) expanded.remove(*modifier + u';');
    expanded.remove(kClose);
    text = expanded;
    return text;
}

bool RuntimeVariables::rewriteValues(const QString& name, const QString& op, QString& newValue) {
    const QString trimmed = newValue.trimmed();
    if (trimmed.startsWith(u'{') && trimmed.endsWith(u'}')) {
        newValue.remove(u'{');
        newValue.remove(u'}');
        if (m_textBox) {
            if (const auto text = m_textBox(newValue)) newValue = *text;
        }
    }

    const int count = m_list.ListCount();
    for (int i = 0; i < count; ++i) {
        const QString item = *m_list.List(i);
        if (!beginsWith(item, name)) continue;
        const auto entry = parse(item);
        if (!entry || entry->name != name) continue;
        if (!entry->value && op != u"=")
            return false; // an item without a value part cannot be read
        const QStringView old = entry->value.value_or(QStringView());
        // A full value takes nothing more, and nothing follows it in its item: the item stays
        // as it is, and nothing is copied.
        if (op == u"&" && old.size() >= kPageTextBudget) continue;
        // The texts are joined into the new item at once; the numbers are short.
        if (op == u"=" || op == u"&") {
            m_list.setItem(i, op == u"=" ? itemOf(name, newValue) : itemOf(name, old, newValue));
            continue;
        }
        std::optional<QString> updated;
        if (op == u"=+")
            updated = numberText(conv::leadingNumber(old) + conv::leadingNumber(newValue));
        else if (op == u"=++")
            updated = numberText(conv::leadingNumber(old) + 1);
        else if (op == u"=-")
            updated = numberText(conv::leadingNumber(old) - conv::leadingNumber(newValue));
        else if (op == u"=--")
            updated = numberText(conv::leadingNumber(old) - 1);
        else if (op == u"*")
            updated = numberText(conv::leadingNumber(old) * conv::leadingNumber(newValue));
        else if (op == u"/")
            updated = conv::leadingNumber(newValue) == 0
                          ? std::nullopt
                          : numberText(conv::leadingNumber(old) / conv::leadingNumber(newValue));
        else
            continue;
        if (!updated) return false; // this item and the later ones stay as they were
        m_list.setItem(i, itemOf(name, *updated));
    }
    return true;
}

bool RuntimeVariables::assign(const QString& name, const QString& assignment) {
    static const QString marker = QStringLiteral("#newvalue#");
    QString op = assignment;
    QString value;
    const qsizetype at = TextSearch::indexOf(assignment, marker);
    if (at >= 0) {
        op = assignment.left(at);
        // A new value that ends where the action ends (most do) shares the action's characters.
        const QStringView piece = firstPiece(assignment, marker);
        const qsizetype from = piece.data() - assignment.constData();
        value = from + piece.size() == assignment.size() ? SharedText::tail(assignment, from)
                                                         : LargeBuffer::copy(piece);
    }
    static const QStringList operators = {
        QStringLiteral("=++"), QStringLiteral("=--"), QStringLiteral("=+"), QStringLiteral("=-"),
        QStringLiteral("="),   QStringLiteral("*"),   QStringLiteral("/"),  QStringLiteral("&")};
    if (!operators.contains(op)) return false;
    return rewriteValues(name, op, value);
}

} // namespace korvane
