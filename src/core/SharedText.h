#pragma once

#include <QString>

namespace korvane::SharedText {

// The characters of text from `from` (0 to its size) to its end, as a text that shares text's
// characters instead of copying them; either may change later without touching the other, as
// with any shared text. A text of tens of megabytes whose last part is what a step needs (the
// last field of an action, the value of a variable) is then never copied: each fresh megabyte
// costs the system more to hand out than the step costs.
QString tail(const QString& text, qsizetype from);

} // namespace korvane::SharedText
