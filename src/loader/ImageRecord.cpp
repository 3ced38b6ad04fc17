#include "loader/ElementSteps.h"
#include "loader/PageNames.h"
#include "loader/RecordKinds.h"
#include "runtime/PageWindow.h"

namespace korvane::RecordKinds {

void image(PageWindow& window, PageObjectRecord& record) {
    Image* element = ElementSteps::element(window.pic, record.Index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    PageNames::Picpath(window, *element);
    geometryShowing(*element, record);
    let(*element, "Stretch", record.Param(8));
    let(*element, "Visible", record.Param(12));
    element->setTag(record.Param(13));
    // The last field names a further display setting that this image control does not have;
    // it is read as a 16-bit number and otherwise left alone.
}

} // namespace korvane::RecordKinds
