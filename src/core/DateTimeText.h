#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace korvane {

// Dates and times as text in the platform's fixed English format: "3:07:09 PM" and "4/5/2024"
// (no leading zeros). The format is fixed, not the user's locale, because scripts compare and
// store these texts and must read the same on every machine.
class DateTimeText {
  public:
    static QString time(const QTime& time);
    static QString shortDate(const QDate& date);
};

} // namespace korvane
