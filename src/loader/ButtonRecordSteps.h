#pragma once

#include <QString>

namespace korvane {

class Control;
class PageSurface;

// The step the two push-button kinds share beyond the common element steps.
namespace ButtonRecordSteps {

// A six-part FontSpec: size, name (only when installed), bold, italic, underline, character set.
// A missing part fails its own step only.
void font(const PageSurface& window, Control& control, const QString& field);

} // namespace ButtonRecordSteps
} // namespace korvane
