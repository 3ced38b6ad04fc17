#include "loader/DataFolderFiles.h"
#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"
#include "toolkit/PictureLoader.h"

namespace korvane::RecordKinds {

void threePictureButton(PageSurface& window, PageObjectRecord& record) {
    ThreePictureButton* element = ElementSteps::element(window.threePictureButtons, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    element->setCaption(record.text());
    // Hidden while its pictures arrive, so the page never shows a half-made button.
    applyProperty(*element, "Left", record.left());
    applyProperty(*element, "Top", record.top());
    element->setVisibleValue(false);
    applyProperty(*element, "Height", record.height());
    applyProperty(*element, "Width", record.width());
    element->setTag(record.param(8));
    applyProperty(*element, "ForeColor", record.param(9));
    applyProperty(*element, "MaskColor", record.param(10));
    applyPropertyPart(*element, "FontSize", fields::part(record.param(11), fields::kProps, 0));
    const auto name = fields::part(record.param(11), fields::kProps, 1);
    if (name && window.isFontInstalled(*name)) element->setFontName(*name);
    element->setToolTipText(record.param(13));
    const QString prefix = pageText(window) + u'p' + QString::number(element->Index());
    const QString cursor =
        DataFolderFiles::find(window.appFolder.Text(), prefix + QStringLiteral("cucur.ico"));
    if (!cursor.isEmpty()) element->loadMouseIcon(cursor);
    // The away picture, then the pressed and the hover pictures. A member that is not a readable
    // picture leaves the button without that picture; a missing one keeps the template's.
    using Setter = void (ThreePictureButton::*)(const Picture&);
    const std::pair<const char*, Setter> faces[] = {
        {"Normal", &ThreePictureButton::setPictureOnMouseLeave},
        {"Down", &ThreePictureButton::setPictureOnMouseDown},
        {"Over", &ThreePictureButton::setPictureOnMouseMove},
    };
    for (const auto& [suffix, set] : faces) {
        withMember(window, prefix + QString::fromLatin1(suffix) + QStringLiteral(".pic"),
                   [element, set = set](const QString& path) {
                       (element->*set)(PictureLoader::LoadPicture(path).value_or(Picture()));
                   });
    }
    element->setVisibleValue(true);
}

} // namespace korvane::RecordKinds
