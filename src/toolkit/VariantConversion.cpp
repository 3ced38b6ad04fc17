/*
 * Converts a variant to a property's type, with an empty optional as the answer for a value that
 * does not convert. Booleans and texts are sorted out by their stored type first; other values go
 * through number() as a finite double, which the conv functions then format or narrow.
 */
#include "toolkit/VariantConversion.h"

#include "core/Conversions.h"

#include <cmath>
#include <limits>

namespace korvane::vconv {

namespace {

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray ||
           value.typeId() == QMetaType::QChar;
}

bool isBool(const QVariant& value) {
    return value.typeId() == QMetaType::Bool;
}

// A number carried by the variant; a Boolean counts as -1 (True) or 0 (False), all bits set or
// none, so a Boolean stored in a number property reads back as the same Boolean.
std::optional<double> number(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    if (isBool(value)) return value.toBool() ? -1.0 : 0.0;
    if (isText(value)) return conv::toDouble(value.toString());
    bool ok = false;
    const double result = value.toDouble(&ok);
    // Infinity and NaN are refused here, so the range check in toSingle never meets a NaN from a
    // numeric variant.
    if (!ok || !std::isfinite(result)) return std::nullopt;
    return result;
}

} // namespace

std::optional<QString> toText(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    // Tested before number(), which would turn True into the text of -1.
    if (isBool(value)) return conv::formatBoolean(value.toBool());
    if (isText(value)) return value.toString();
    if (const auto n = number(value)) return conv::formatNumber(*n);
    return std::nullopt;
}

std::optional<float> toSingle(const QVariant& value) {
    if (isText(value)) return conv::toSingle(value.toString());
    const auto n = number(value);
    // Narrowing a double beyond the float range is undefined, so 1e39 or -1e39 fails before the
    // cast.
    if (!n || std::fabs(*n) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(*n);
}

std::optional<int16_t> toInteger(const QVariant& value) {
    const auto n = number(value);
    return n ? conv::toInteger(*n) : std::nullopt;
}

std::optional<int32_t> toLong(const QVariant& value) {
    const auto n = number(value);
    return n ? conv::toLong(*n) : std::nullopt;
}

std::optional<bool> toBoolean(const QVariant& value) {
    if (isBool(value)) return value.toBool();
    if (isText(value)) return conv::toBoolean(value.toString());
    const auto n = number(value);
    if (!n) return std::nullopt;
    // No rounding takes place: 0.4 is True, though as a whole number it would be 0.
    return *n != 0.0;
}

} // namespace korvane::vconv
