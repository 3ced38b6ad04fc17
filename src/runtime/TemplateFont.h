#pragma once

#include "toolkit/Control.h"

#include <cstdint>
#include <optional>

namespace korvane {

// Gives a template element the face, size and, when given, character set it is stored with; the
// rest of its font (weight, style) stays as the element has it.
inline void setTemplateFont(Control& control, const QString& name, float size,
                            std::optional<int16_t> charset = {}) {
    StdFont font = control.Font();
    font.setName(name);
    font.setSize(size);
    if (charset) font.setCharset(*charset);
    control.setFont(font);
}

} // namespace korvane
