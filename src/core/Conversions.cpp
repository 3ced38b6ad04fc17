#include "core/Conversions.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace korvane::conv {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Reads a hexadecimal or octal literal after "&H" / "&O". Up to four digits the value is a
// 16-bit pattern, up to eight (hex) or eleven (octal) a 32-bit one, so that "&HFFFF" in a
// project file reads as -1 just as "&HFFFFFFFF" does; the pattern is then read as signed.
std::optional<double> radixValue(QStringView digits, int radix) {
    if (digits.isEmpty()) return std::nullopt;
    uint64_t value = 0;
    for (QChar c : digits) {
        const int d = QChar(c).digitValue() >= 0 ? c.digitValue()
                      : (c.toLower() >= u'a' && c.toLower() <= u'f')
                          ? c.toLower().unicode() - 'a' + 10
                          : -1;
        if (d < 0 || d >= radix) return std::nullopt;
        // The limit is checked after each digit, so value is at most 0xFFFFFFFF before this step
        // and the 64-bit product cannot overflow, however long the text is.
        value = value * radix + d;
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    // The number of digits matters as well as the value: "&HFFFF" is -1, but "&H0FFFF" has five
    // digits and is 65535. Six octal digits can exceed 16 bits, hence the test of the value too:
    // "&O177777" is -1 and "&O200000" is 65536.
    if (value <= 0xFFFF && digits.size() <= (radix == 16 ? 4 : 6))
        return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(value)));
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

// Converts the ASCII form the readers build and accepts it only when the parser consumes all of
// it. A magnitude outside the range of double, such as 1e999, gives no value instead of infinity.
std::optional<double> parseDecimal(const QByteArray& ascii) {
    double value = 0;
    const char* begin = ascii.constData();
    const char* end = begin + ascii.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return std::nullopt;
    if (ec == std::errc::result_out_of_range || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

double roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1.0;
    // An exact half goes to whichever neighbour is even, also below zero: -2.5 has the floor -3,
    // which is odd, so the result is -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::optional<double> toDouble(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    QStringView body = text.sliced(begin, end - begin);
    if (body.isEmpty()) return std::nullopt;

    if (body.size() >= 2 && body[0] == u'&') {
        const QChar kind = body[1].toUpper();
        if (kind == u'H') return radixValue(body.sliced(2), 16);
        if (kind == u'O') return radixValue(body.sliced(2), 8);
        return std::nullopt;
    }

    // Build a plain ASCII form for the parser: sign, digits without grouping, fraction, exponent.
    QByteArray ascii;
    ascii.reserve(body.size());
    qsizetype i = 0;
    if (body[i] == u'+' || body[i] == u'-') {
        // A plus sign is dropped because std::from_chars rejects one in front of a number, though
        // it accepts one in an exponent.
        if (body[i] == u'-') ascii += '-';
        ++i;
    }
    bool digits = false;
    for (; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c >= u'0' && c <= u'9') {
            ascii += char(c.unicode());
            digits = true;
        } else if (c == u',' && digits) {
            continue; // grouping
        } else {
            break;
        }
    }
    if (i < body.size() && body[i] == u'.') {
        ascii += '.';
        ++i;
        for (; i < body.size() && body[i] >= u'0' && body[i] <= u'9'; ++i) {
            ascii += char(body[i].unicode());
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (i < body.size() && (body[i].toUpper() == u'E' || body[i].toUpper() == u'D')) {
        // Both exponent letters become "e", the only one of the two the parser knows: "1.5D2" is
        // parsed as 1.5e2 and gives 150.
        ascii += 'e';
        ++i;
        if (i < body.size() && (body[i] == u'+' || body[i] == u'-'))
            ascii += char(body[i++].unicode());
        bool expDigits = false;
        for (; i < body.size() && body[i] >= u'0' && body[i] <= u'9'; ++i) {
            ascii += char(body[i].unicode());
            expDigits = true;
        }
        if (!expDigits) return std::nullopt;
    }
    // Anything left over, such as the second point in "1.2.3", makes the whole text fail.
    if (i != body.size()) return std::nullopt;
    return parseDecimal(ascii);
}

std::optional<int16_t> toInteger(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = roundHalfEven(value);
    // The range is tested after rounding and before the cast, which would be undefined for a value
    // that does not fit. So 32767.4 gives 32767, 32767.5 rounds to 32768 and fails, and -32768.5
    // rounds to -32768 and passes.
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int32_t> toLong(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = roundHalfEven(value);
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<int16_t> toInteger(QStringView text) {
    const auto value = toDouble(text);
    return value ? toInteger(*value) : std::nullopt;
}

std::optional<int32_t> toLong(QStringView text) {
    const auto value = toDouble(text);
    return value ? toLong(*value) : std::nullopt;
}

std::optional<float> toSingle(QStringView text) {
    const auto value = toDouble(text);
    // Compared as a double, before narrowing, so that "1E39" fails here. A number too small for a
    // float is no failure and rounds towards zero.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<bool> toBoolean(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    const auto value = toDouble(text);
    if (!value) return std::nullopt;
    return *value != 0.0;
}

double leadingNumber(QStringView text) {
    // Blanks, tabs and line feeds are not part of the number and are skipped wherever they are.
    const auto isSkipped = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; };
    // Declared outside the block because packed may point into it until the end of the function.
    // The copy is made only when there is something to skip; "1 2 3" then reads as 123.
    QString packedCopy;
    QStringView packed = text;
    if (std::any_of(text.begin(), text.end(), isSkipped)) {
        packedCopy.reserve(text.size());
        for (QChar c : text)
            if (!isSkipped(c)) packedCopy += c;
        packed = packedCopy;
    }

    if (packed.size() >= 2 && packed[0] == u'&') {
        const QChar kind = packed[1].toUpper();
        const int radix = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        if (radix == 0) return 0;
        qsizetype n = 2;
        while (n < packed.size()) {
            const QChar c = packed[n].toLower();
            const bool ok = radix == 16
                                ? (c.isDigit() && c.unicode() < 128) || (c >= u'a' && c <= u'f')
                                : (c >= u'0' && c <= u'7');
            if (!ok) break;
            ++n;
        }
        // Only the run of valid digits is passed on, so "&HFFG" gives 255. No digits at all, or a
        // value beyond 32 bits, gives 0.
        const auto value = radixValue(QStringView(packed).sliced(2, n - 2), radix);
        return value.value_or(0.0);
    }

    QByteArray ascii;
    ascii.reserve(packed.size() + 8);
    qsizetype i = 0;
    if (i < packed.size() && (packed[i] == u'+' || packed[i] == u'-')) {
        if (packed[i] == u'-') ascii += '-';
        ++i;
    }
    bool digits = false;
    for (; i < packed.size() && packed[i] >= u'0' && packed[i] <= u'9'; ++i) {
        ascii += char(packed[i].unicode());
        digits = true;
    }
    if (i < packed.size() && packed[i] == u'.') {
        ascii += '.';
        ++i;
        for (; i < packed.size() && packed[i] >= u'0' && packed[i] <= u'9'; ++i) {
            ascii += char(packed[i].unicode());
            digits = true;
        }
    }
    if (!digits) return 0;
    if (i < packed.size() && (packed[i].toUpper() == u'E' || packed[i].toUpper() == u'D')) {
        QByteArray exponent = "e";
        qsizetype j = i + 1;
        if (j < packed.size() && (packed[j] == u'+' || packed[j] == u'-'))
            exponent += char(packed[j++].unicode());
        bool expDigits = false;
        for (; j < packed.size() && packed[j] >= u'0' && packed[j] <= u'9'; ++j) {
            exponent += char(packed[j].unicode());
            expDigits = true;
        }
        if (expDigits) ascii += exponent;
    }
    return parseDecimal(ascii).value_or(0.0);
}

namespace {

QString formatWithDigits(double value, int significant) {
    // Zero has no leading digit to scale by and is written directly, which also drops the sign of
    // a negative zero.
    if (value == 0.0 || !std::isfinite(value))
        return value == 0.0 ? QStringLiteral("0") : QString::number(value);
    // The value rounded to its significant digits, as -d.dddde+xx.
    char rounded[64];
    // Rounding comes before the choice of form, so the exponent is that of the rounded number:
    // 999999999999999.9 at 15 digits becomes 1.00000000000000e+15 and is written "1E+15".
    const char* end = std::to_chars(rounded, rounded + sizeof rounded, value,
                                    std::chars_format::scientific, significant - 1)
                          .ptr;
    const char* p = rounded;
    const bool negative = *p == '-';
    if (negative) ++p;
    // The digits without the point, trailing zeros dropped, and the exponent.
    char digits[32];
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.' && count < int(sizeof digits)) digits[count++] = *p;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    const bool negativeExponent = p + 1 < end && p[1] == '-';
    int exponent = 0;
    // p stands on the "e", so the digits start two characters on; the sign was read separately
    // because std::from_chars takes no plus.
    std::from_chars(p + 2, end, exponent);
    if (negativeExponent) exponent = -exponent;

    char text[64];
    int n = 0;
    if (negative) text[n++] = '-';
    const auto put = [&](const char* from, int length) {
        for (int i = 0; i < length; ++i)
            text[n++] = from[i];
    };
    // At 15 digits, 123456789012345 has exponent 14 and stays plain. At the small end 0.00001
    // (exponent -5) stays plain, while 0.000001 becomes "1E-06".
    if (exponent >= significant || exponent < -5) {
        text[n++] = digits[0];
        if (count > 1) {
            text[n++] = '.';
            put(digits + 1, count - 1);
        }
        text[n++] = 'E';
        text[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) text[n++] = '0';
        n = int(std::to_chars(text + n, text + sizeof text, magnitude).ptr - text);
    } else if (exponent >= 0) {
        // The whole part takes exponent + 1 digits, padded with the zeros dropped earlier: 1200 is
        // held as "12" with exponent 3 and gets two zeros back. 1234.5 puts four digits before the
        // point and one after.
        put(digits, std::min(count, exponent + 1));
        for (int i = count; i < exponent + 1; ++i)
            text[n++] = '0';
        if (count > exponent + 1) {
            text[n++] = '.';
            put(digits + exponent + 1, count - exponent - 1);
        }
    } else {
        text[n++] = '0';
        text[n++] = '.';
        // For 0.00123 the digits are "123" and the exponent is -3, so two zeros go between the
        // point and the digits.
        for (int i = 0; i < -exponent - 1; ++i)
            text[n++] = '0';
        put(digits, count);
    }
    return QString::fromLatin1(text, n);
}

} // namespace

QString trimBlanks(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.sliced(start, end - start).toString();
}

QString formatNumber(double value) {
    // Fifteen digits hide binary noise: 0.1 + 0.2 is written "0.3".
    return formatWithDigits(value, 15);
}

QString formatSingle(float value) {
    // Widening keeps the float's exact value, about 0.100000001 for 0.1f, and rounding to seven
    // digits brings back "0.1".
    return formatWithDigits(static_cast<double>(value), 7);
}

} // namespace korvane::conv
