/*
 * Decides whether an action may run by testing a single condition text. The text is cut into kind,
 * subject, operator and value; the kind picks one private test, and that test turns the operator
 * into yes or no. The variable, memory and object tests share one comparison helper but pass it
 * their own operator spellings, "<=" for variables and "< =" for the others. Variables, the
 * registry object and page objects are reached through the interpreter, and the class itself
 * stores nothing else.
 */
#include "actions/ActionConditions.h"

#include "actions/ActionInterpreter.h"
#include "actions/TagAction.h"
#include "core/Conversions.h"
#include "core/PathResolver.h"
#include "core/TextSearch.h"
#include "runtime/PageSurface.h"
#include "services/RegistryFunctions.h"
#include "services/SystemInfo.h"

#include <QFileInfo>

#include <array>
#include <optional>

namespace korvane {

namespace {

// The sixth spelling is never compared: an operator that matches none of the first five is tested
// as "greater or equal". Callers must therefore turn away unknown operators first. T sets the
// meaning of the order: QString operands compare as text, doubles as numbers.
template <class T>
bool compareWith(const QString& op, T x, T y, const std::array<const char16_t*, 6>& ops) {
    // ops: equal, not equal, less or equal, less, greater, greater or equal.
    if (op == ops[0]) return x == y;
    if (op == ops[1]) return x != y;
    if (op == ops[2]) return x <= y;
    if (op == ops[3]) return x < y;
    if (op == ops[4]) return x > y;
    return x >= y;
}

// The part of text before the first marker, and the part after it up to a further one; a part
// the text lacks reads as empty.
std::pair<QString, QString> cutAt(const QString& text, const QString& marker) {
    // With the marker "***reg***", "Name***reg***1" gives "Name" and "1". A second marker ends the
    // second part, and what follows it is dropped.
    const qsizetype at = TextSearch::indexOf(text, marker);
    if (at < 0) return {text, QString()};
    const qsizetype from = at + marker.size();
    const qsizetype next = TextSearch::indexOf(text, marker, from);
    return {text.left(at), text.mid(from, next < 0 ? -1 : next - from)};
}

// How each object kind is reached: its control array and the member its text tests read.
struct ObjectKind {
    const char16_t* kind;
    const char16_t* typeCode;
    const char16_t* array;
    const char16_t* textMember; // null when the kind has no text test
};

// holds() matches the kind against these rows and ifObject() reads the rest of the row, so a new
// object kind needs a row here and its operators in ifObject().
constexpr ObjectKind kObjectKinds[] = {
    {u"IFaap", u"aap", u"aap", nullptr},
    {u"IFBUT", u"But", u"Command1", u"Caption"},
    {u"IFLAB", u"lbl", u"Label1", u"Caption"},
    {u"IFTXT", u"TXT", u"txt", u"Text"},
};

const QString kRegistryValueSeparator = QStringLiteral("***reg***");

} // namespace

bool ActionConditions::holds(const QString& condition) {
    const TagAction fields(condition);
    const QString kind = fields.command();
    // A missing field becomes empty text. A lone "IFDATE" thus reaches its test with an empty
    // operator, which no test knows, and the condition holds.
    const QString a = fields.field(1).value_or(QString());
    const QString op = fields.field(2).value_or(QString());
    const QString b = fields.field(3).value_or(QString());

    if (kind == u"IFDATE") return ifDate(op, b);
    if (kind == u"IFVAR") return ifVar(a, op, b);
    if (kind == u"IFREG") return ifReg(op, b);
    if (kind == u"IFFILE") return ifFile(op, b);
    if (kind == u"IFRAM") return ifRam(op, b);
    for (const ObjectKind& object : kObjectKinds) {
        if (kind == object.kind) return ifObject(object.kind, a, op, b);
    }
    return true;
}

QString ActionConditions::compareWithToday(const QString& day, const QString& month,
                                           const QString& year, const QDate& today) {
    // The year comes first because the first unequal part decides. For 31-12-2023 with today 1
    // January 2024, 2023 < 2024 already gives ">", and the larger month and day are not looked at.
    const std::array<std::pair<double, int>, 3> parts = {{
        {conv::leadingNumber(year), today.year()},
        {conv::leadingNumber(month), today.month()},
        {conv::leadingNumber(day), today.day()},
    }};
    for (const auto& [given, now] : parts) {
        if (given < now) return QStringLiteral(">");
        if (given > now) return QStringLiteral("<");
    }
    return QStringLiteral("=");
}

bool ActionConditions::containsLetter(const QString& text) {
    // Only A to Z count: "é" becomes "É", which lies outside the range.
    for (const QChar c : text.toUpper()) {
        if (c >= u'A' && c <= u'Z') return true;
    }
    return false;
}

// The value is written day-month-year. "Date after" is seen from today: it holds when today is
// later than the given date.
bool ActionConditions::ifDate(const QString& op, const QString& b) const {
    const QStringList parts = b.split(u'-');
    const auto part = [&](int i) { return i < parts.size() ? parts.at(i) : QString(); };
    const QString diff = compareWithToday(part(0), part(1), part(2));
    if (op == u"Date =") return diff == u"=";
    if (op == u"Date after") return diff == u">";
    if (op == u"Date before") return diff == u"<";
    return true;
}

bool ActionConditions::ifVar(const QString& a, const QString& op, const QString& b) const {
    const QString value = m_interpreter.window().variables.valueOf(a).value_or(QString());
    // Equality is tested on the text without its outer blanks; the other relations below compare
    // leading numbers.
    if (op == u"=") return conv::trimBlanks(value) == conv::trimBlanks(b);
    if (op == u"Null") return conv::trimBlanks(value).isEmpty();
    // The slot for "equal" is empty because "=" has already returned. The operator check below
    // lets through just the other five spellings.
    static const std::array<const char16_t*, 6> numeric = {u"", u"Not=", u"<=", u"<", u">", u">="};
    if (op != u">=" && op != u">" && op != u"<" && op != u"Not=" && op != u"<=") return true;
    return compareWith(op, conv::leadingNumber(value), conv::leadingNumber(b), numeric);
}

bool ActionConditions::ifReg(const QString& op, const QString& b) {
    if (op == u"KeyValueExist") {
        const auto [key, valueName] = cutAt(b, kRegistryValueSeparator);
        // A check that gives no answer is an empty optional, which differs from true, so it counts
        // as not existing.
        return m_interpreter.registry().KeyValueExist(key, valueName) == std::optional<bool>(true);
    }
    if (op == u"Value =" || op == u"Value Not=") {
        const qsizetype slash = b.lastIndexOf(u'\\');
        // For "HKCU\Soft\Name***reg***1" the tail is "Name***reg***1", which splits into the value
        // name "Name" and the expected "1"; removing the tail and its backslash leaves the key
        // "HKCU\Soft".
        const QString tail = slash < 0 ? b : b.mid(slash + 1);
        const auto [valueName, expected] = cutAt(tail, kRegistryValueSeparator);
        QString key = b;
        key.remove(u'\\' + tail);
        const QString read =
            m_interpreter.registry().GetStringValue(key, valueName).value_or(QString());
        // A value that could not be read is empty text by now, so "Value Not=" holds for it unless
        // the expected text is empty too.
        return (read == expected) == (op == u"Value =");
    }
    if (op == u"KeyExist") return m_interpreter.registry().KeyExist(b) == std::optional<bool>(true);
    return true;
}

bool ActionConditions::ifFile(const QString& op, const QString& b) {
    if (op != u"Exists" && op != u"Not Exists") return true;
    // An empty path counts as absent without being resolved, so "Not Exists" holds for it.
    const bool exists = !b.isEmpty() && QFileInfo::exists(PathResolver::resolve(b));
    return exists == (op == u"Exists");
}

bool ActionConditions::ifRam(const QString& op, const QString& b) {
    static const std::array<const char16_t*, 6> ops = {u"=", u"NOT =", u"< =", u"<", u">", u"> ="};
    if (std::find_if(ops.begin(), ops.end(), [&](const char16_t* o) { return op == o; }) ==
        ops.end())
        return true;
    SystemInfo::GatherSystemInfo();
    const double memory = conv::leadingNumber(SystemInfo::TotalVisibleMemory());
    // The two "greater" tests take the leading number of the value; the other four need
    // localeNumber() to accept it and fail when it does not.
    if (op == u">" || op == u"> =") return compareWith(op, memory, conv::leadingNumber(b), ops);
    const auto limit = conv::localeNumber(b);
    if (!limit) return false;
    return compareWith(op, memory, *limit, ops);
}

bool ActionConditions::ifObject(QStringView kind, const QString& a, const QString& op,
                                const QString& b) {
    // The kind must be one from the table, as holds() ensures; otherwise this pointer could still
    // be null where it is used below.
    const ObjectKind* object = nullptr;
    for (const ObjectKind& candidate : kObjectKinds) {
        if (kind == candidate.kind) object = &candidate;
    }
    const bool visibility = op == u"Visible = True" || op == u"Visible = False";
    const bool textual = kind == u"IFLAB" || kind == u"IFTXT";
    static const std::array<const char16_t*, 6> ops = {u"=", u"NOT =", u"< =", u"<", u">", u"> ="};
    const bool relational = textual && std::find_if(ops.begin(), ops.end(), [&](const char16_t* o) {
                                           return op == o;
                                       }) != ops.end();
    // Pictures and buttons know the two visibility tests, buttons also "Text =", labels and text
    // boxes the six relations. Anything else holds before the page is searched.
    const bool known = (kind != u"IFLAB" && kind != u"IFTXT" && visibility) ||
                       (kind == u"IFBUT" && op == u"Text =") || relational;
    if (!known) return true;

    const auto index = m_interpreter.findPageObject(object->typeCode, a);
    AnyControlArray* array =
        index ? m_interpreter.window().controlArray(QString::fromUtf16(object->array)) : nullptr;
    Control* element = array != nullptr ? array->control(*index) : nullptr;
    if (element == nullptr) return false; // nothing on the page to test

    if (visibility) return element->Visible() == (op == u"Visible = True");
    // textMember is null only for "IFaap", whose tests have all returned by this point.
    const auto read = element->getProperty(QString::fromUtf16(object->textMember));
    if (!read) return false;
    const QString x = read->toString();
    if (op == u"Text =") return x == b;
    if (op == u"=" || op == u"NOT =") return (x == b) == (op == u"=");
    // The four order tests fail for a text with a letter in it: a label "12 kg" is not "> 5".
    if (containsLetter(x)) return false;
    if (op == u"< =" || op == u"<") return compareWith(op, x, b, ops);
    return compareWith(op, conv::leadingNumber(x), conv::leadingNumber(b), ops);
}

} // namespace korvane
