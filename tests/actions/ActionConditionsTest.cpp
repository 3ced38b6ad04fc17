/*
 * Checks how condition texts about dates, variables, files, memory, page objects and the registry
 * are judged true or false. Where a condition needs state, the test sets it up first, then joins
 * the fields into one text and lets ActionConditions judge it through the interpreter that sees
 * this state. Most expectations stand in tables, where a failed row prints its inputs and the
 * remaining rows still run. One rule returns throughout: an operator or kind the evaluator does
 * not know, even one that differs only in letter case, makes the condition hold.
 */
#include "ActionFixture.h"

#include "actions/ActionConditions.h"
#include "services/RegistryFunctions.h"
#include "services/SystemInfo.h"
#include "services/TempRegistryHome.h"
#include "support/TestSupport.h"

#include <QDate>

using namespace korvane;
using namespace korvane::test;

namespace {

class ActionConditionsTest : public ActionFixture {
  protected:
    // A new evaluator judges each text over the fixture's one `actions`, so no row depends on an
    // evaluator used before it.
    bool holds(const QString& condition) { return ActionConditions(actions).holds(condition); }
    // Writes no leading zeros: 5 March 2024 becomes "5-3-2024".
    static QString date(const QDate& day) {
        return QStringLiteral("%1-%2-%3").arg(day.day()).arg(day.month()).arg(day.year());
    }
};

const char* const kFieldSeparator = "***Sepa***";

// The fields are kind, object name, operator and operand, told apart by position alone. A kind
// without an object therefore passes an empty second field, which keeps the operator third.
QString condition(const QStringList& fields) {
    return fields.join(QString::fromLatin1(kFieldSeparator));
}

} // namespace

TEST_F(ActionConditionsTest, DatesAreDayMonthYear) {
    // A fixed day keeps the table independent of the clock.
    const QDate today(2024, 3, 15);
    // The result tells how today stands to the given date, not the reverse: 14-3-2024 gives ">"
    // because 15-3-2024 is later. 31-2-2025 is no calendar day and still gives "<", so the parts
    // need not form a valid date.
    const struct {
        const char *day, *month, *year, *result;
    } cases[] = {
        {"15", "3", "2024", "="}, {"015", "03", "2024", "="}, {"14", "3", "2024", ">"},
        {"16", "3", "2024", "<"}, {"1", "12", "2023", ">"},   {"31", "2", "2025", "<"},
        {"2024", "3", "15", ">"}, // year first: the year part is 15
        {"", "", "", ">"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActionConditions::compareWithToday(c.day, c.month, c.year, today), c.result)
            << c.day << "-" << c.month << "-" << c.year;

    // The condition text has no place for today's date, so these operands are built around the
    // real current day.
    const QDate now = QDate::currentDate();
    EXPECT_TRUE(holds(condition({"IFDATE", "", "Date after", date(now.addDays(-1))})));
    EXPECT_FALSE(holds(condition({"IFDATE", "", "Date after", date(now)})));
    // A zero goes before day and month whatever their length, so 15 December gives "015-012"; the
    // equality must still hold.
    EXPECT_TRUE(holds(condition(
        {"IFDATE", "",
         "Date =", QStringLiteral("0%1-0%2-%3").arg(now.day()).arg(now.month()).arg(now.year())})));
    EXPECT_TRUE(holds(condition({"IFDATE", "", "Date before", date(now.addDays(1))})));
    EXPECT_TRUE(holds(condition({"IFDATE", "", "date ="})))
        << "an operator outside the table holds";
    EXPECT_TRUE(holds(condition({"IFDATE"}))) << "no operator: holds";
    EXPECT_TRUE(holds(condition({"ifdate", "", "Date =", "1-1-1900"})))
        << "a kind in another case holds";
}

TEST_F(ActionConditionsTest, VariableOperators) {
    // Each entry is a name, "#ver#" and the value; "bare" lacks the separator and reads as empty.
    variables({"v#ver# 5 ", "f#ver#5.0", "w#ver#12abc", "e#ver#", "bare"});
    // "=" compares text without the outer spaces, so " 5 " equals "5" but "5.0" does not. The
    // other comparisons go by the leading number: "5.0" fails "Not=" 5 as well, and "12abc" counts
    // as 12. A missing variable equals the empty text and is below 1.
    const struct {
        const char *a, *op, *b;
        bool holds;
    } cases[] = {
        {"v", "=", "5", true},      {"v", "=", " 5", true},      {"f", "=", "5", false},
        {"f", "Not=", "5", false},  {"f", ">=", "5", true},      {"w", ">", "11", true},
        {"w", ">", "12", false},    {"w", "<", "13", true},      {"w", "<=", "12", true},
        {"w", "Not=", "12", false}, {"missing", "<", "1", true}, {"missing", "=", "", true},
        {"e", "Null", "", true},    {"v", "Null", "", false},    {"missing", "Null", "", true},
        {"bare", "=", "", true},    {"v", "==", "x", true},      {"v", "=<", "0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holds(condition({"IFVAR", c.a, c.op, c.b})), c.holds)
            << c.a << " " << c.op << " " << c.b;
}

TEST_F(ActionConditionsTest, FilesAndMemory) {
    TempFolder folder;
    const QString file = folder.write("here.txt", "x");
    // A folder counts as existing, and an empty path as not existing.
    const struct {
        QString op, b;
        bool holds;
    } files[] = {
        {"Exists", file, true},           {"Exists", folder.path(), true},
        {"Exists", file + "x", false},    {"Not Exists", file, false},
        {"Not Exists", file + "x", true}, {"Exists", "", false},
        {"Not Exists", "", true},         {"exists", file + "x", true},
    };
    for (const auto& c : files)
        EXPECT_EQ(holds(condition({"IFFILE", "", c.op, c.b})), c.holds)
            << c.op.toStdString() << " " << c.b.toStdString();

    // 2097152 kB divided by 1024 gives the 2048 that the rows compare with.
    const QString meminfo = folder.write("meminfo", "MemTotal:        2097152 kB\n"); // 2048 MB
    SystemInfo::setMemInfoPathForTesting(meminfo);
    const struct {
        const char *op, *b;
        bool holds;
    } memory[] = {
        {"=", "2048", true},
        {"NOT =", "2048", false},
        {"< =", "2048", true},
        {"<", "2048", false},
        {">", "1000", true},
        {"> =", "2048", true},
        {">", "2048", false},
        {">", "1000 MB", true},  // the leading number of a value with a
                                 // unit
        {"<", "9999 MB", false}, // not a number: none of the four tests holds
        {"=", "2048 MB", false},
        {"NOT =", "2048 MB", false},
        {"<>", "1", true},
    };
    for (const auto& c : memory)
        EXPECT_EQ(holds(condition({"IFRAM", "", c.op, c.b})), c.holds) << c.op << " " << c.b;
    // The path is set through a static call and outlasts this test, so it is taken back here. The
    // rows above use EXPECT, so a failed one still reaches this line.
    SystemInfo::setMemInfoPathForTesting(QString());
}

TEST_F(ActionConditionsTest, ObjectsOfTheCurrentPage) {
    window.pageNumber.setText("1");
    // An entry holds page, kind, number and name. Number 9 is listed but gets no label below, and
    // number 4 has a label but belongs to page 2, so the two ways of being absent are both
    // covered.
    directory({"1#lbl#1#Number", "1#lbl#2#Word", "1#lbl#3#Hidden", "2#lbl#4#Elsewhere",
               "1#lbl#9#Unloaded", "1#aap#1#Picture", "1#But#1#Button"});
    label(1, "9");
    label(2, "abc");
    label(3, "x", false);
    label(4, "1");
    // A relational test needs text order and number order to agree. For 9 against 10 the text "9"
    // sorts after "10" while the number is smaller, so "<" and ">" both fail; against 95 both
    // orders say smaller, so "<" holds.
    const struct {
        const char *kind, *a, *op, *b;
        bool holds;
    } cases[] = {
        // Text order and leading numbers; a caption with a letter fails every relational test.
        {"IFLAB", "Number", "<", "10", false},
        {"IFLAB", "Number", "< =", "10", false},
        {"IFLAB", "Number", ">", "10", false},
        {"IFLAB", "Number", "> =", "10", false},
        {"IFLAB", "Number", "NOT =", "10", true},
        {"IFLAB", "Number", "=", "9", true},
        {"IFLAB", "Number", "<", "95", true},
        {"IFLAB", "Number", ">", "8.5", true},
        {"IFLAB", "Word", "<", "z", false},
        {"IFLAB", "Word", "=", "abc", true},
        {"IFLAB", "Word", "=", "ABC", false},
        {"IFLAB", "Word", "NOT =", "ABC", true},
        {"IFLAB", "Number", "<>", "9", true}, // an operator outside the table
        // An object that is not on this page satisfies no test of it.
        {"IFLAB", "Elsewhere", "=", "1", false},
        {"IFLAB", "Elsewhere", "NOT =", "1", false},
        {"IFLAB", "Unloaded", "=", "", false},
        {"IFLAB", "Unloaded", "NOT =", "", false},
        {"IFLAB", "Unloaded", "<", "1", false},
        {"IFaap", "Picture", "Visible = True", "", false}, // no alpha pictures in this build
        {"IFaap", "Picture", "Visible = False", "", false},
        {"IFaap", "Picture", "visible = true", "", true},
        {"IFBUT", "Elsewhere", "Visible = True", "", false},
        {"IFBUT", "Button", "Text =", "", false},
        {"IFTXT", "Number", "=", "9", false}, // a text box of that name is not in the directory
    };
    for (const auto& c : cases)
        EXPECT_EQ(holds(condition({c.kind, c.a, c.op, c.b})), c.holds)
            << c.kind << " " << c.a << " " << c.op << " " << c.b;
    EXPECT_TRUE(ActionConditions::containsLetter("12z"));
    // The accented letter does not count as a letter here.
    EXPECT_FALSE(ActionConditions::containsLetter("12 +-.\u00e9"));
}

namespace {
class RegistryConditionsTest : public TempRegistryHomeTest {};
} // namespace

TEST_F(RegistryConditionsTest, KeysAndValues) {
    RecordingHost host;
    ActionInterpreter actions(host);
    RegistryFunctions registry;
    // The later checks rely on this value, so the test stops here if it cannot be written.
    ASSERT_TRUE(registry.SetStringValue("HKEY_CURRENT_USER\\Software\\Korvane", "Name", "Ann"));
    const auto holds = [&](const QString& op, const QString& b) {
        return ActionConditions(actions).holds(condition({"IFREG", "", op, b}));
    };
    EXPECT_TRUE(holds("KeyExist", "HKEY_CURRENT_USER\\Software\\Korvane"));
    EXPECT_FALSE(holds("KeyExist", "HKEY_CURRENT_USER\\Software\\Missing"));
    EXPECT_FALSE(holds("KeyExist", "HKEY_NOWHERE\\Software"));
    // For KeyValueExist the separator stands between key and value name; for "Value =" the name
    // ends the path and the expected data follows the separator.
    EXPECT_TRUE(holds("KeyValueExist", "HKEY_CURRENT_USER\\Software\\Korvane***reg***Name"));
    EXPECT_FALSE(holds("KeyValueExist", "HKEY_CURRENT_USER\\Software\\Korvane***reg***Other"));
    EXPECT_TRUE(holds("Value =", "HKEY_CURRENT_USER\\Software\\Korvane\\Name***reg***Ann"));
    // The data is compared with letter case: "Ann" is not "ann".
    EXPECT_FALSE(holds("Value =", "HKEY_CURRENT_USER\\Software\\Korvane\\Name***reg***ann"));
    EXPECT_TRUE(holds("Value Not=", "HKEY_CURRENT_USER\\Software\\Korvane\\Name***reg***Bob"));
    EXPECT_TRUE(holds("Value Not=", "HKEY_CURRENT_USER\\Software\\Korvane\\Other***reg***Ann"))
        << "a value that does not exist differs";
    EXPECT_TRUE(holds("Value=", "anything")) << "an operator outside the table holds";
    EXPECT_TRUE(actions.hasRegistry());
    EXPECT_TRUE(services.boxes.empty());
}
