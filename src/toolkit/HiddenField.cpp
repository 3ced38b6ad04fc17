#include "toolkit/HiddenField.h"

namespace korvane {

void HiddenField::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    // A copy, so that a handler that replaces the handler does not destroy the running one.
    const auto handler = m_onChange;
    if (handler) handler();
}

} // namespace korvane
