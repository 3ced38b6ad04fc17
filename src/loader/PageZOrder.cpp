/*
 * Replays a page's stacking steps on controls that already exist: each line is parsed into a code,
 * an index and a position, the code picks the control array, and the control found there is moved.
 * Lines take effect in file order, so of two controls brought to the front the later one ends on
 * top.
 */
#include "loader/PageZOrder.h"

#include "core/Conversions.h"
#include "core/SequentialReader.h"
#include "loader/ElementSteps.h"
#include "loader/ZOrderFile.h"
#include "runtime/PageSurface.h"

namespace korvane::PageZOrder {

namespace {

void applyLine(PageSurface& window, const QString& line) {
    const ZOrderStep step = ZOrderStep::parse(line);
    const ZOrderCode* code = findZOrderCode(step.code);
    if (code == nullptr || !code->indexTest)
        return; // the page movie and Flash controls are not part of this build
    AnyControlArray* array = window.controlArray(QString::fromUtf16(code->arrayName));
    if (array == nullptr || !step.index || !step.position) return;
    const auto index = conv::toDouble(*step.index);
    // Compared as a double before it is narrowed, so a huge index stops here. With five elements,
    // 4 passes and 4.3 does not.
    if (!index || *index > array->count() - 1) return;
    const auto element = conv::toInteger(*index);
    const auto position = conv::toInteger(*step.position);
    Control* control = element ? array->control(*element) : nullptr;
    if (control != nullptr && position) control->ZOrder(*position);
}

} // namespace

void apply(PageSurface& window) {
    const QString member = ElementSteps::pageText(window) + QStringLiteral("psnt.xmz");
    ElementSteps::withMember(window, member, [&](const QString& path) {
        SequentialReader reader;
        if (!reader.open(path)) return;
        QString line;
        while (reader.readLine(line))
            applyLine(window, line);
    });
}

} // namespace korvane::PageZOrder
