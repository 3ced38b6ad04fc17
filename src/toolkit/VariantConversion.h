#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace korvane {

// How a value given by name (a text from a page file, a number, a Boolean) becomes the type of
// a property, by the conversion rules of Conversions.h: texts are read as numbers or Boolean
// words, whole numbers round half to even, values outside the type's range fail.
namespace vconv {

std::optional<QString> toText(const QVariant& value);
std::optional<float> toSingle(const QVariant& value);
std::optional<int16_t> toInteger(const QVariant& value);
std::optional<int32_t> toLong(const QVariant& value);
std::optional<bool> toBoolean(const QVariant& value);

} // namespace vconv
} // namespace korvane
