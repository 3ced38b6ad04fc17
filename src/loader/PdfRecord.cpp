#include "core/Conversions.h"
#include "loader/ElementSteps.h"
#include "loader/RecordKinds.h"
#include "runtime/MediaSources.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

namespace {

// A switch of the record: 1 shown, 0 hidden; anything else fails its step.
void readSwitch(const QString& field, int16_t& target) {
    const auto value = conv::toInteger(field);
    if (value && (*value == 0 || *value == 1)) target = *value;
}

} // namespace

void pdf(PageSurface& window, PageObjectRecord& record) {
    // The viewer is made by the first PDF record and serves every later page.
    PdfView& viewer = window.createPdfViewer();
    window.setPageHasPdf(true);
    window.pageHasPdfFile = !record.text().isEmpty();
    ElementSteps::geometry(viewer, record);
    readSwitch(record.param(12), window.pdfToolbar);
    readSwitch(record.param(8), window.pdfScrollbars);
    if (!record.text().isEmpty()) viewer.LoadFile(MediaSources::fileField(window, record.text()));
}

void pdfFinishing(PageSurface& window) {
    PdfView* viewer = window.pdfViewer();
    if (!window.pageHasPdf() || viewer == nullptr) return;
    viewer->setShowToolbar(window.pdfToolbar);
    viewer->setShowScrollbars(window.pdfScrollbars);
    viewer->ZOrder(0);
    if (window.pageHasPdfFile) viewer->setVisibleValue(true);
}

} // namespace korvane::RecordKinds
