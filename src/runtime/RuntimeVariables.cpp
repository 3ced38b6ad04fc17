#include "runtime/RuntimeVariables.h"

#include "core/Conversions.h"
#include "core/TextSearch.h"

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
QString firstPiece(const QString& text, const QString& marker) {
    const qsizetype at = TextSearch::indexOf(text, marker);
    if (at < 0) return {};
    const qsizetype from = at + marker.size();
    const qsizetype next = TextSearch::indexOf(text, marker, from);
    return text.mid(from, next < 0 ? -1 : next - from);
}

std::optional<QString> numberText(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return conv::formatNumber(value);
}

} // namespace

std::optional<RuntimeVariables::Entry> RuntimeVariables::parse(QStringView item) {
    if (item.isEmpty()) return std::nullopt;
    const qsizetype at = item.indexOf(kVer);
    if (at < 0) return Entry{item, std::nullopt};
    const qsizetype from = at + kVer.size();
    const qsizetype next = item.indexOf(kVer, from);
    return Entry{item.left(at), item.mid(from, next < 0 ? -1 : next - from)};
}

std::optional<QString> RuntimeVariables::lastValueOf(const QString& name, bool* failed) const {
    std::optional<QString> result;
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
        result = entry->value->toString();
    }
    return result;
}

std::optional<QString> RuntimeVariables::resolveWholeReference(const QString& text) const {
    // The marker in any letter case holds "{", which most texts do not: they need no search
    // that compares letters without regard to case.
    if (!TextSearch::contains(text, u"{") || !text.contains(kWhole, Qt::CaseInsensitive))
        return text;
    if (!text.contains(kWhole)) return std::nullopt;
    bool failed = false;
    const auto value = lastValueOf(firstPiece(text, kWhole).trimmed(), &failed);
    if (failed) return std::nullopt;
    return value.value_or(QString());
}

std::optional<QString> RuntimeVariables::valueOf(const QString& text) const {
    bool failed = false;
    return lastValueOf(text, &failed);
}

std::optional<QString> RuntimeVariables::applyDisplayModifier(const QString& modifier,
                                                              const QString& text) const {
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
        return text + operand;
    default:
        return QString();
    }
}

QString RuntimeVariables::expandInlineReference(QString& text) const {
    // The marker in any letter case starts with "</", which most texts do not hold: they need
    // no search that compares letters without regard to case.
    if (!TextSearch::contains(text, u"</") || !text.contains(kClose, Qt::CaseInsensitive))
        return text;
    const qsizetype close = text.indexOf(kClose);
    if (close < 0) return text; // the marker only in another letter case: nothing can be split
    const QString head = text.left(close);
    const QString tail = firstPiece(text.mid(close), kClose);

    std::optional<QString> modifier;
    const qsizetype semicolon = tail.indexOf(u';');
    if (semicolon >= 0) modifier = tail.left(semicolon);

    const QString name = firstPiece(head, kOpen);
    QString value = resolveWholeReference(kWhole + name).value_or(QString());
    if (modifier) {
        if (const auto shown = applyDisplayModifier(*modifier, value)) value = *shown;
    }
    if (head.contains(kOpen)) text.replace(kOpen + name, value);
    if (modifier) text.remove(*modifier + u';');
    text.remove(kClose);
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
        const QString old = entry->value ? entry->value->toString() : QString();
        std::optional<QString> updated;
        if (op == u"=")
            updated = newValue;
        else if (op == u"=+")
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
        else if (op == u"&")
            updated = old + newValue;
        else
            continue;
        if (!updated) return false; // this item and the later ones stay as they were
        m_list.setItem(i, name + kVer + *updated);
    }
    return true;
}

bool RuntimeVariables::assign(const QString& name, const QString& assignment) {
    static const QString marker = QStringLiteral("#newvalue#");
    QString op = assignment;
    QString value;
    const qsizetype at = assignment.indexOf(marker);
    if (at >= 0) {
        op = assignment.left(at);
        value = firstPiece(assignment, marker);
    }
    static const QStringList operators = {
        QStringLiteral("=++"), QStringLiteral("=--"), QStringLiteral("=+"), QStringLiteral("=-"),
        QStringLiteral("="),   QStringLiteral("*"),   QStringLiteral("/"),  QStringLiteral("&")};
    if (!operators.contains(op)) return false;
    return rewriteValues(name, op, value);
}

} // namespace korvane
