#include "toolkit/LabelTexts.h"

namespace korvane {

LabelTexts& LabelTexts::instance() {
    // Made once and kept to the end of the process: labels may be written until then.
    static LabelTexts* const texts = new LabelTexts;
    return *texts;
}

void LabelTexts::noteChange() {
    ++m_changes;
    emit changed();
}

} // namespace korvane
