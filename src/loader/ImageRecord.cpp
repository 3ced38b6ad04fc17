#include "loader/ElementSteps.h"
#include "loader/PageNames.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

void image(PageSurface& window, PageObjectRecord& record) {
    Image* element = ElementSteps::element(window.pictures, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    PageNames::loadObjectPicture(window, *element);
    geometryShowing(*element, record);
    applyProperty(*element, "Stretch", record.param(8));
    applyProperty(*element, "Visible", record.param(12));
    element->setTag(record.param(13));
    // The last field names a further display setting that this image control does not have;
    // it is read as a 16-bit number and otherwise left alone.
}

} // namespace korvane::RecordKinds
