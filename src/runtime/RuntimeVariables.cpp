#include "runtime/RuntimeVariables.h"

#include "core/Conversions.h"

#include <cmath>

namespace korvane {

namespace {

const QString kVer = QStringLiteral("#ver#");
const QString kWhole = QStringLiteral("{var}");
const QString kOpen = QStringLiteral("<var>");
const QString kClose = QStringLiteral("</var>");

// The text between the first marker and the next one (or the end).
QString firstPiece(const QString& text, const QString& marker) {
    const qsizetype at = text.indexOf(marker);
    if (at < 0) return {};
    const qsizetype from = at + marker.size();
    const qsizetype next = text.indexOf(marker, from);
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
        if (!item.startsWith(name)) continue;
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

std::optional<QString> RuntimeVariables::changeVer(const QString& txt) const {
    if (!txt.contains(kWhole, Qt::CaseInsensitive)) return txt;
    if (!txt.contains(kWhole)) return std::nullopt;
    bool failed = false;
    const auto value = lastValueOf(firstPiece(txt, kWhole).trimmed(), &failed);
    if (failed) return std::nullopt;
    return value.value_or(QString());
}

std::optional<QString> RuntimeVariables::getVarValue(const QString& txt) const {
    bool failed = false;
    return lastValueOf(txt, &failed);
}

std::optional<QString> RuntimeVariables::modvalue(const QString& valuetext,
                                                  const QString& txt) const {
    if (valuetext.isEmpty()) return QString();
    const QChar op = valuetext.at(0);
    QString operand = valuetext;
    operand.remove(op);
    const double value = conv::leadingNumber(txt);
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
        return txt + operand;
    default:
        return QString();
    }
}

QString RuntimeVariables::changeVerfromString(QString& txt) const {
    if (!txt.contains(kClose, Qt::CaseInsensitive)) return txt;
    const qsizetype close = txt.indexOf(kClose);
    if (close < 0) return txt; // the marker only in another letter case: nothing can be split
    const QString head = txt.left(close);
    const QString tail = firstPiece(txt.mid(close), kClose);

    std::optional<QString> modifier;
    const qsizetype semicolon = tail.indexOf(u';');
    if (semicolon >= 0) modifier = tail.left(semicolon);

    const QString name = firstPiece(head, kOpen);
    QString value = changeVer(kWhole + name).value_or(QString());
    if (modifier) {
        if (const auto shown = modvalue(*modifier, value)) value = *shown;
    }
    if (head.contains(kOpen)) txt.replace(kOpen + name, value);
    if (modifier) txt.remove(*modifier + u';');
    txt.remove(kClose);
    return txt;
}

bool RuntimeVariables::changeVerNewvalue(const QString& txtv, const QString& opr, QString& nVal) {
    const QString trimmed = nVal.trimmed();
    if (trimmed.startsWith(u'{') && trimmed.endsWith(u'}')) {
        nVal.remove(u'{');
        nVal.remove(u'}');
        if (m_textBox) {
            if (const auto text = m_textBox(nVal)) nVal = *text;
        }
    }

    const int count = m_list.ListCount();
    for (int i = 0; i < count; ++i) {
        const QString item = *m_list.List(i);
        if (!item.startsWith(txtv)) continue;
        const auto entry = parse(item);
        if (!entry || entry->name != txtv) continue;
        if (!entry->value && opr != u"=")
            return false; // an item without a value part cannot be read
        const QString old = entry->value ? entry->value->toString() : QString();
        std::optional<QString> updated;
        if (opr == u"=")
            updated = nVal;
        else if (opr == u"=+")
            updated = numberText(conv::leadingNumber(old) + conv::leadingNumber(nVal));
        else if (opr == u"=++")
            updated = numberText(conv::leadingNumber(old) + 1);
        else if (opr == u"=-")
            updated = numberText(conv::leadingNumber(old) - conv::leadingNumber(nVal));
        else if (opr == u"=--")
            updated = numberText(conv::leadingNumber(old) - 1);
        else if (opr == u"*")
            updated = numberText(conv::leadingNumber(old) * conv::leadingNumber(nVal));
        else if (opr == u"/")
            updated = conv::leadingNumber(nVal) == 0
                          ? std::nullopt
                          : numberText(conv::leadingNumber(old) / conv::leadingNumber(nVal));
        else if (opr == u"&")
            updated = old + nVal;
        else
            continue;
        if (!updated) return false; // this item and the later ones stay as they were
        m_list.setItem(i, txtv + kVer + *updated);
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
    return changeVerNewvalue(name, op, value);
}

} // namespace korvane
