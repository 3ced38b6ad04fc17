#pragma once

#include <QString>

#include <array>

namespace korvane {

// One record of a page file: fourteen texts. Field numbers are 1-based as the page file's
// documentation counts them (1 TypeCode, 2 Index, 3 Text, 4 Left, 5 Top, 6 Height, 7 Width,
// 8 to 14 kind-specific).
struct PageObjectRecord {
    static constexpr int kFieldCount = 14;
    std::array<QString, kFieldCount> fields;

    const QString& field(int number) const { return fields[size_t(number - 1)]; }
    QString& field(int number) { return fields[size_t(number - 1)]; }

    const QString& typeCode() const { return field(1); }
    const QString& index() const { return field(2); }
    const QString& text() const { return field(3); }
    QString& text() { return field(3); }
    const QString& left() const { return field(4); }
    const QString& top() const { return field(5); }
    const QString& height() const { return field(6); }
    const QString& width() const { return field(7); }
    const QString& param(int number) const { return field(number); }
};

} // namespace korvane
