#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace korvane {

// Dates and times as text in the platform's fixed format, the one the design's Time and Date
// functions give on an English system: "3:07:09 PM" and "4/5/2024" (no leading zeros).
class DateTimeText {
  public:
    static QString time(const QTime& time);
    static QString shortDate(const QDate& date);
};

} // namespace korvane
