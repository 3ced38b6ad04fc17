#include "runtime/RuntimeVariables.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvane;

namespace {

ListModel listOf(const QStringList& items) {
    ListModel list;
    for (const QString& item : items)
        list.AddItem(item);
    return list;
}

} // namespace

TEST(RuntimeVariables, WholeValueReferences) {
    ListModel list = listOf({"n#ver#1", "", "name#ver#Ann", "n#ver#2", "bare"});
    RuntimeVariables vars(list);
    const struct {
        const char* text;
        std::optional<QString> result;
    } cases[] = {
        {"plain text", "plain text"},
        {"{var}n", "2"},                     // the last item of the name wins
        {"Words before {var} name ", "Ann"}, // words before are lost, blanks ignored
        {"{var}missing", ""},
        {"{VAR}n", std::nullopt},    // the marker only in capitals cannot be split
        {"{var}bare", std::nullopt}, // an item without a value part cannot be read
    };
    for (const auto& c : cases)
        EXPECT_EQ(vars.resolveWholeReference(c.text), c.result) << c.text;
    EXPECT_EQ(vars.valueOf("name"), "Ann") << "found across a blank line";
    EXPECT_EQ(vars.valueOf(" name"), std::nullopt);
}

TEST(RuntimeVariables, InlineReferencesAndModifiers) {
    ListModel list =
        listOf({"n#ver#7", "a#ver#1", "ab#ver#9", "w#ver#word", "c#ver#a</var>b", "s#ver#a&x;b"});
    RuntimeVariables vars(list);
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"Score: <var>n</var> points", "Score: 7 points"},
        {"<var>n</var>*2; done", "14 done"},
        {"<var>n</var>+0.5;", "7.5"},
        {"<var>n</var>/0;", "7"}, // a failing modifier shows the value as it was
        {"<var>n</var>++;", "7"}, // "++" adds 0
        {"<var>w</var>++;", "0"}, // a value without a leading number shows 0
        {"<var>w</var>&s;", "words"},
        {"<var>n</var> word;x", "x"}, // blank operator: empty value, modifier removed
        {"<var>n</var>;a;b", "ab"},   // empty modifier: empty value, every ";" removed
        {"<var>a</var> and <var>ab</var>", "1 and 1b"},
        {"<var>n</var> <var>a</var>", "7 <var>a"},
        {"<var>w</var>", "word"}, // a text of one reference is the value
        {"<var>none</var>", ""},
        {"<var>c</var>", "ab"},
        {"<var>c</var>!", "ab!"},   // a closing marker in the value is taken out with the others
        {"<var>s</var>&x;", "abx"}, // the modifier with its ";" is taken out of the value too
        {"no reference", "no reference"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(vars.expandInlineReference(text).toStdString(), c.result) << c.text;
        EXPECT_EQ(text.toStdString(), c.result) << "the argument is rewritten too";
    }
}

TEST(RuntimeVariables, Assignments) {
    const struct {
        const char* assignment;
        QStringList before, after;
    } cases[] = {
        {"=+#newvalue#5", {"n#ver#1", "n#ver#2"}, {"n#ver#6", "n#ver#7"}},
        {"=#newvalue#hello", {"n#ver#1"}, {"n#ver#hello"}},
        {"=", {"n#ver#1"}, {"n#ver#"}},
        {"=++#newvalue#9", {"n#ver#abc"}, {"n#ver#1"}},
        {"=--", {"n#ver#0"}, {"n#ver#-1"}},
        {"=-#newvalue#2.5", {"n#ver#1"}, {"n#ver#-1.5"}},
        {"*#newvalue#3", {"n#ver#4"}, {"n#ver#12"}},
        {"/#newvalue#4", {"n#ver#1"}, {"n#ver#0.25"}},
        {"/#newvalue#0", {"n#ver#1"}, {"n#ver#1"}},
        {"&#newvalue# more", {"n#ver#one"}, {"n#ver#one more"}},
        {"=+#newvalue#1", {"other#ver#1"}, {"other#ver#1"}}, // no variable is created
        {"?#newvalue#1", {"n#ver#1"}, {"n#ver#1"}},
        {"=+#newvalue#1", {"", "n#ver#1"}, {"", "n#ver#2"}}, // a blank item does not stop the scan
    };
    for (const auto& c : cases) {
        ListModel list = listOf(c.before);
        RuntimeVariables vars(list);
        vars.assign("n", c.assignment);
        EXPECT_EQ(list.items(), c.after) << c.assignment;
    }

    // Twice "=+ 0.5" reads back the written "0.5" and gives 1.
    ListModel list = listOf({"n#ver#0"});
    RuntimeVariables vars(list);
    vars.assign("n", "=+#newvalue#0.5");
    vars.assign("n", "=+#newvalue#0.5");
    EXPECT_EQ(list.items(), QStringList{"n#ver#1"});
}

TEST(RuntimeVariables, NewValueFromATextBox) {
    ListModel list = listOf({"n#ver#"});
    RuntimeVariables vars(list);
    vars.setTextBoxLookup([](const QString& name) -> std::optional<QString> {
        if (name == "Answer") return QStringLiteral("typed text");
        return std::nullopt;
    });
    vars.assign("n", "=#newvalue#{Answer}");
    EXPECT_EQ(list.items(), QStringList{"n#ver#typed text"});
    vars.assign("n", "=#newvalue# {Answer} ");
    EXPECT_EQ(list.items(), QStringList{"n#ver# Answer "}) << "blanks stay part of the name";
    vars.assign("n", "=#newvalue#{Nobody}");
    EXPECT_EQ(list.items(), QStringList{"n#ver#Nobody"}) << "without such a box, the name itself";
}

// A text that names a variable of megabytes many times expands to no more than the limit: the
// text as far as the limit reaches.
TEST(RuntimeVariables, AnExpansionStopsAtTheLimit) {
    const qsizetype valueSize = qsizetype(1) << 20;
    const int references = int(RuntimeVariables::kPageTextBudget / valueSize) + 6;
    ListModel list = listOf({"big#ver#" + QString(valueSize, u'v')});
    RuntimeVariables vars(list);
    QString text = QStringLiteral("<var>big").repeated(references) + QStringLiteral("</var>");
    const QString expanded = vars.expandInlineReference(text);
    ASSERT_EQ(expanded.size(), RuntimeVariables::kPageTextBudget);
    EXPECT_EQ(expanded.count(u'v'), expanded.size());
}

// The expansions of a page's texts add at most the page's budget together. Once it is spent, a
// text keeps at most its own length; a text of one reference shows the variable's own
// characters, which cost nothing; a text made again gives back what it took; a new page starts
// with the whole budget. An action's text, which no page holds, takes nothing.
TEST(RuntimeVariables, ThePageTextsShareOneBudget) {
    constexpr qsizetype kBudget = RuntimeVariables::kPageTextBudget;
    const qsizetype valueSize = qsizetype(1) << 20;
    ListModel list =
        listOf({"big#ver#" + QString(valueSize, u'v'), "s#ver#a longer value", "n#ver#7"});
    RuntimeVariables vars(list);
    const auto references = [](int count) {
        return QStringLiteral("<var>big").repeated(count) + QStringLiteral("</var>");
    };

    // Two megabytes short of the budget, and then a text that would pass it.
    const QString nearlyAll = references(int(kBudget / valueSize) - 2);
    RuntimeVariables::PageTextShare share;
    QString first = nearlyAll;
    vars.expandPageText(first, share);
    EXPECT_EQ(first.size(), kBudget - 2 * valueSize);
    QString second = references(4);
    const qsizetype left = kBudget - vars.pageTextChars();
    vars.expandPageText(second);
    EXPECT_EQ(second.size(), references(4).size() + left) << "cut where the budget ends";
    EXPECT_EQ(second.count(u'v'), second.size());
    EXPECT_EQ(vars.pageTextChars(), kBudget);

    const struct {
        const char* text;
        const char* shown;
    } spent[] = {
        {"(<var>s</var>)", "(a longer valu"}, // no longer than it was
        {"<var>s</var>", "a longer value"},   // the variable's own characters
        {"Score: <var>n</var> points", "Score: 7 points"},
    };
    for (const auto& c : spent) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(vars.expandPageText(text), c.shown) << c.text;
    }
    QString action = references(4);
    EXPECT_EQ(vars.expandInlineReference(action).size(), 4 * valueSize);
    EXPECT_EQ(vars.pageTextChars(), kBudget);

    // Made again, the first text takes the place of what it held.
    first = QString();
    first = nearlyAll;
    vars.expandPageText(first, share);
    EXPECT_EQ(first.size(), kBudget - 2 * valueSize);
    EXPECT_EQ(vars.pageTextChars(), kBudget);

    first = QString();
    second = QString();
    vars.startPage();
    EXPECT_EQ(vars.pageTextChars(), 0);
    second = references(4);
    vars.expandPageText(second);
    EXPECT_EQ(second.size(), 4 * valueSize);
    // A share of the page before gives nothing back to this one.
    first = nearlyAll;
    vars.expandPageText(first, share);
    EXPECT_EQ(vars.pageTextChars(), kBudget);
}

// Every change of the list moves the count the scrolling texts watch, whoever makes it.
TEST(RuntimeVariables, CountsTheChangesOfTheList) {
    ListModel list = listOf({"n#ver#1"});
    RuntimeVariables vars(list);
    const uint64_t before = vars.changes();
    vars.assign("n", "=++");
    EXPECT_GT(vars.changes(), before);
    const uint64_t assigned = vars.changes();
    list.AddItem("m#ver#2");
    EXPECT_GT(vars.changes(), assigned);
    const uint64_t added = vars.changes();
    QString plain = QStringLiteral("<var>n</var> and more");
    vars.expandInlineReference(plain);
    EXPECT_EQ(vars.changes(), added) << "reading changes nothing";
}

// A variable's value stops at the same bound as an expansion, however it is set: what would pass
// it is cut off, and the value's start is kept.
TEST(RuntimeVariables, AValueStopsAtTheLimitHoweverItIsSet) {
    constexpr qsizetype kLimit = RuntimeVariables::kPageTextBudget;
    const QString over = QString(kLimit, u'v') + QStringLiteral("0123456789");
    const QString cut = QString(kLimit, u'v');
    const struct {
        const char* how;
        QStringList before; // the list's items before the variables are made
        std::function<void(ListModel&, RuntimeVariables&)> set;
        QString value;
    } cases[] = {
        {"held before", {"n#ver#" + over}, {}, cut},
        {"read from the variables file",
         {},
         [&](ListModel& list, RuntimeVariables&) { list.AddItem("n#ver#" + over); },
         cut},
        {"written into the list",
         {"n#ver#1"},
         [&](ListModel& list, RuntimeVariables&) { list.setItem(0, "n#ver#" + over); },
         cut},
        {"after a second marker",
         {"n#ver#1#ver#" + over},
         [&](ListModel& list, RuntimeVariables&) {
             EXPECT_EQ(list.items().at(0).size(), 6 + kLimit);
         },
         "1"},
        {"assigned",
         {"n#ver#1"},
         [&](ListModel&, RuntimeVariables& vars) { vars.assign("n", "=#newvalue#" + over); },
         cut},
        {"appended",
         {"n#ver#" + QString(kLimit - 4, u'v')},
         [&](ListModel&, RuntimeVariables& vars) { vars.assign("n", "&#newvalue#abcdefgh"); },
         QString(kLimit - 4, u'v') + "abcd"},
        {"appended when full",
         {"n#ver#" + cut},
         [&](ListModel&, RuntimeVariables& vars) { vars.assign("n", "&#newvalue#abc"); },
         cut},
        {"taken from a text box",
         {"n#ver#1"},
         [&](ListModel&, RuntimeVariables& vars) {
             vars.setTextBoxLookup([&](const QString&) { return std::optional<QString>(over); });
             vars.assign("n", "=#newvalue#{Box}");
         },
         cut},
    };
    for (const auto& c : cases) {
        ListModel list = listOf(c.before);
        RuntimeVariables vars(list);
        if (c.set) c.set(list, vars);
        const auto value = vars.valueOf("n");
        ASSERT_TRUE(value.has_value()) << c.how;
        EXPECT_EQ(value->size(), c.value.size()) << c.how;
        EXPECT_TRUE(*value == c.value) << c.how;
    }
}
