#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace korvane {

// The conversions of texts to numbers and back that project files and actions rely on, in one
// place. The number format is fixed: "." decimal point, "," grouping. A conversion that fails
// returns no value; none of them throws.
namespace conv {

// Rounds to the nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double value);

// A whole text read as a number: blanks around it allowed, a sign, digits with optional ","
// grouping, a "." fraction and an exponent (E or D), or "&H" hexadecimal / "&O" octal. Texts that
// are not a number as a whole (empty, "12abc", "1.2.3") give no value. This is also how a
// locale-dependent conversion reads here, since the number format is fixed.
std::optional<double> toDouble(QStringView text);
inline std::optional<double> localeNumber(QStringView text) {
    return toDouble(text);
}

// Whole numbers: the number rounded half to even; outside the type's range is a failure.
std::optional<int16_t> toInteger(QStringView text);
std::optional<int32_t> toLong(QStringView text);
std::optional<int16_t> toInteger(double value);
std::optional<int32_t> toLong(double value);

// Single precision: a number beyond the float range is a failure.
std::optional<float> toSingle(QStringView text);

// "True"/"False" in any letter case, or a number (0 is false, anything else true).
std::optional<bool> toBoolean(QStringView text);

// The number formed by the longest leading part of the text that reads as a number. Blanks, tabs
// and line feeds anywhere are ignored; "&H" and "&O" introduce hexadecimal and octal. A text that
// does not begin with a number reads as 0 ("12abc" is 12, "1,5" is 1). Never fails.
double leadingNumber(QStringView text);

// A number written back into a text: the shortest form of up to 15 significant digits, exponent
// form for very large and very small magnitudes ("1E+15", "1.5E-07").
QString formatNumber(double value);
// The same for single precision (7 significant digits).
QString formatSingle(float value);

// Removes spaces at both ends. Only the space is a blank here: tabs and line ends are content
// and stay, so a comparison of trimmed texts still tells "a" from "a<tab>".
QString trimBlanks(QStringView text);

// The Boolean words that toBoolean reads back: "True" and "False".
inline QString formatBoolean(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace conv
} // namespace korvane
