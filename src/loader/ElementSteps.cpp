#include "loader/ElementSteps.h"
#include "storage/ProjectStorage.h"

#include "core/Conversions.h"
#include "loader/RecordFields.h"
#include "runtime/PageWindow.h"

#include <QFile>

namespace korvane::ElementSteps {

Control* elementOf(AnyControlArray& array, const QString& indexText) {
    const auto index = conv::toInteger(indexText);
    if (!index) return nullptr;
    if (*index != 0) array.load(*index);
    return array.control(*index);
}

bool let(Control& control, const char* name, const QVariant& value) {
    return control.letProperty(QString::fromLatin1(name), value);
}

bool letPart(Control& control, const char* name, const std::optional<QString>& value) {
    return value && let(control, name, *value);
}

void geometry(Control& control, const PageObjectRecord& record) {
    let(control, "Left", record.Left());
    let(control, "Top", record.Top());
    let(control, "Height", record.Height());
    let(control, "Width", record.Width());
}

void geometryShowing(Control& control, const PageObjectRecord& record) {
    let(control, "Left", record.Left());
    let(control, "Top", record.Top());
    control.setVisibleValue(true);
    let(control, "Height", record.Height());
    let(control, "Width", record.Width());
}

void foreColorAndAlignment(Control& control, const QString& field) {
    letPart(control, "ForeColor", fields::part(field, fields::kProps, 0));
    letPart(control, "Alignment", fields::part(field, fields::kProps, 1));
}

void fontStyle(Control& control, const QString& code) {
    if (const auto style = fields::fontStyle(code)) {
        control.setFontBold(style->bold);
        control.setFontItalic(style->italic);
    }
}

void fontSpec(const PageWindow& window, Control& control, const QString& field) {
    letPart(control, "FontSize", fields::part(field, fields::kProps, 0));
    const auto name = fields::part(field, fields::kProps, 1);
    if (name && window.chk_fnt(*name)) control.setFontName(*name);
    letPart(control, "FontUnderline", fields::part(field, fields::kProps, 2));
    letPart(control, "FontCharset", fields::part(field, fields::kProps, 3));
}

void withMember(PageWindow& window, const QString& member,
                const std::function<void(const QString&)>& use) {
    const QString path = window.storage.extractProjectMember(member);
    if (path == ProjectStorage::kMissingMember) return;
    use(path);
    QFile::remove(path);
}

QString pageText(const PageWindow& window) {
    return window.page.Text();
}

} // namespace korvane::ElementSteps
