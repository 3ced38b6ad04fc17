#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace korvane {

class ActionInterpreter;

// The gate of an action: the text after "***IF***", cut at "***Sepa***" into kind, subject,
// operator and value. Nine kinds test today's date, a variable, the registry, a path, the
// machine's memory and objects of the current page. A kind or an operator outside the table lets
// the action run.
//
// Where the test cannot be made, the outcomes are those the action language has always given,
// except where they contradicted each other: an object that is not on the page (no directory
// entry, or no element of that index) satisfies no test of it, so "Visible = True" and
// "Visible = False", "=" and "NOT =" can no longer both hold; a memory figure compared with a
// value that is not a number holds for none of "=", "NOT =", "< =" and "<"; a variable item that
// cannot be read counts as an empty value.
class ActionConditions {
  public:
    explicit ActionConditions(ActionInterpreter& interpreter) : m_interpreter(interpreter) {}

    // True when the condition holds (the action then runs).
    bool holds(const QString& condition);

    // ">" when today is later than the date, "<" when earlier, "=" on the same day; the parts
    // are read as leading numbers and compared year, month, day.
    static QString compareWithToday(const QString& day, const QString& month, const QString& year,
                                    const QDate& today = QDate::currentDate());
    // True when the text, upper-cased, holds one of the letters A to Z.
    static bool containsLetter(const QString& text);

  private:
    bool ifDate(const QString& op, const QString& b) const;
    bool ifVar(const QString& a, const QString& op, const QString& b) const;
    bool ifReg(const QString& op, const QString& b);
    static bool ifFile(const QString& op, const QString& b);
    static bool ifRam(const QString& op, const QString& b);
    bool ifObject(QStringView kind, const QString& a, const QString& op, const QString& b);

    ActionInterpreter& m_interpreter;
};

} // namespace korvane
