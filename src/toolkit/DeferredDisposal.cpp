#include "toolkit/DeferredDisposal.h"

#include "toolkit/Control.h"

namespace korvane {

void DeferredDisposal::dispose(std::vector<Control*> controls) {
    if (controls.empty()) return;
    auto* disposal = new DeferredDisposal;
    disposal->m_controls.reserve(controls.size());
    for (Control* control : controls)
        disposal->m_controls.emplace_back(control);
    disposal->deleteLater();
}

DeferredDisposal::~DeferredDisposal() {
    // A control destroyed meanwhile with its container, or with another control it lay in, is
    // passed over.
    for (const QPointer<Control>& control : m_controls)
        delete control.data();
}

} // namespace korvane
