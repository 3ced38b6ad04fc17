#pragma once

#include "toolkit/PropertyBag.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace korvane::fuzz {

// A property bag from fuzz input, one value a line: "Key=t:value", where t names the value's
// type as a stored bag may hold it: i 32-bit number, l 64-bit number, d double, f single, b
// Boolean, s text, F font (the value its face name), P picture (empty), n no value. Any other
// line is a text value of the whole line's key. The keys come from the seeds, which name the
// keys the controls read.
class FuzzBag {
  public:
    static PropertyBag parse(const QByteArray& bytes);
    static PropertyBag parse(const uint8_t* data, size_t size);
};

} // namespace korvane::fuzz
