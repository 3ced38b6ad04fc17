#include "core/Conversions.h"
#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"
#include "services/FileTypeNames.h"
#include "services/PathText.h"
#include "toolkit/FileIcons.h"

#include <QDir>

namespace korvane::RecordKinds {

namespace {

// The row colours: "<every second row>**Qk**<selected row>" in part 1 of the field.
void rowColours(FileIconList& icons, const QString& field) {
    const auto colours = fields::part(field, fields::kProps, 1);
    if (!colours || colours->isEmpty()) return;
    if (const auto stripe = fields::part(*colours, fields::kFileList, 0)) {
        if (const auto colour = conv::toLong(*stripe)) icons.Color2 = *colour;
    }
    if (const auto selected = fields::part(*colours, fields::kFileList, 1)) {
        if (const auto colour = conv::toLong(*selected)) icons.setSelectBackColor(*colour);
    }
}

} // namespace

void fileList(PageSurface& window, PageObjectRecord& record) {
    FileListBox* files = ElementSteps::element(window.fileLists, record.index());
    FileIconList* icons = ElementSteps::element(window.fileIcons, record.index());
    if (files == nullptr || icons == nullptr) return;
    using namespace ElementSteps;
    files->setPattern(record.text());
    geometryShowing(*icons, record);
    icons->ZOrder(0);
    // A folder that cannot be listed leaves the hidden list empty, and so the rows.
    const QString folder = window.appFolder.Text() + record.param(8);
    files->setPath(folder);
    icons->setTag(folder);
    applyProperty(*files, "BackColor", record.param(11));
    applyProperty(*icons, "BackColor", record.param(11));
    applyProperty(*files, "ForeColor", record.param(13));
    applyProperty(*icons, "ForeColor", record.param(13));
    rowColours(*icons, record.param(14));

    // One row per entry of the hidden list, in its order: a double click on row n opens entry
    // n - 1.
    const QDir shown(files->Path());
    const FileIcons desktop;
    for (int32_t entry = 0; entry < files->ListCount(); ++entry) {
        const QString name = files->List(entry).value_or(QString());
        const QString path = shown.filePath(name);
        const QString extension = PathText::GetPathPart(path, 4);
        QString caption = name.toUpper();
        if (!extension.isEmpty()) caption.remove(extension.toUpper());
        icons->AddItem(caption, FileTypeNames::FileTypeName(extension), QString(),
                       desktop.Icon(path));
    }
    icons->Refresh();
    icons->gotbar();
}

} // namespace korvane::RecordKinds
