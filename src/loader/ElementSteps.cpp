/*
 * Shared building blocks that turn the text fields of a page record into settings on a control. A
 * record function first obtains its element, then applies settings one after another; results of
 * failed settings are mostly dropped, so one bad field leaves the rest in force. The archive
 * helpers pass a member to a callback, from memory where possible and otherwise through an
 * extracted file that lives only as long as the callback runs.
 */
#include "loader/ElementSteps.h"
#include "storage/ProjectStorage.h"

#include "core/Conversions.h"
#include "loader/RecordFields.h"
#include "runtime/PageSurface.h"
#include "runtime/PictureDecodeBatch.h"
#include "storage/FileDiscard.h"
#include "toolkit/FontChangeHold.h"

#include <QFile>

namespace korvane::ElementSteps {

Control* elementOf(AnyControlArray& array, const QString& indexText) {
    const auto index = conv::toInteger(indexText);
    if (!index) return nullptr;
    // The result of load is not checked: for an index already loaded, the look-up below still
    // returns the existing element, which the record then sets up again.
    if (*index != 0) array.load(*index);
    return array.control(*index);
}

bool applyProperty(Control& control, const char* name, const QVariant& value) {
    return control.letProperty(QString::fromLatin1(name), value);
}

bool applyPropertyPart(Control& control, const char* name, const std::optional<QString>& value) {
    // The short circuit keeps a missing part from being applied as an empty value, so the control
    // keeps what it had.
    return value && applyProperty(control, name, *value);
}

void geometry(Control& control, const PageObjectRecord& record) {
    applyProperty(control, "Left", record.left());
    applyProperty(control, "Top", record.top());
    applyProperty(control, "Height", record.height());
    applyProperty(control, "Width", record.width());
}

void geometryShowing(Control& control, const PageObjectRecord& record) {
    applyProperty(control, "Left", record.left());
    applyProperty(control, "Top", record.top());
    control.setVisibleValue(true);
    applyProperty(control, "Height", record.height());
    applyProperty(control, "Width", record.width());
}

void foreColorAndAlignment(Control& control, const QString& field) {
    applyPropertyPart(control, "ForeColor", fields::part(field, fields::kProps, 0));
    applyPropertyPart(control, "Alignment", fields::part(field, fields::kProps, 1));
}

void fontStyle(Control& control, const QString& code) {
    if (const auto style = fields::fontStyle(code)) {
        // Both setters run under one hold, so bold and italic count as one font change. An unknown
        // code never gets here and leaves the font untouched.
        const FontChangeHold oneFont(control);
        control.setFontBold(style->bold);
        control.setFontItalic(style->italic);
    }
}

void fontSpec(const PageSurface& window, Control& control, const QString& field) {
    const FontChangeHold oneFont(control);
    applyPropertyPart(control, "FontSize", fields::part(field, fields::kProps, 0));
    const auto name = fields::part(field, fields::kProps, 1);
    // A font that is not installed leaves the current name, while size, underline and character
    // set still apply. A field with only two parts sets size and name and leaves the other two.
    if (name && window.isFontInstalled(*name)) control.setFontName(*name);
    applyPropertyPart(control, "FontUnderline", fields::part(field, fields::kProps, 2));
    applyPropertyPart(control, "FontCharset", fields::part(field, fields::kProps, 3));
}

void withMember(PageSurface& window, const QString& member,
                const std::function<void(const QString&)>& use) {
    const QString path = window.storage.extractProjectMember(member);
    if (path == ProjectStorage::kMissingMember) return;
    use(path);
    // The copy is handed over for deletion as soon as use returns, so use must finish reading the
    // file and must not keep the path for later.
    FileDiscard::shared().discard(path);
}

namespace {

// Larger pictures go through a copy on disc, so that a build never holds them twice.
constexpr int64_t kMaxBytesInMemory = PictureDecodeBatch::kMaxMemberBytes;

} // namespace

void withMemberBytes(PageSurface& window, const QString& member,
                     const std::function<void(const QByteArray&)>& use,
                     const std::function<void(const QString&)>& useFile) {
    // At most one callback runs: use when the bytes were read, useFile when only extraction
    // worked, neither when the member is absent.
    if (auto bytes = window.storage.readProjectMember(member, kMaxBytesInMemory)) {
        use(*bytes);
        return;
    }
    withMember(window, member, useFile);
}

void withMemberPicture(PageSurface& window, const QString& member,
                       const std::function<void(const QByteArray&, const DecodedPicture*)>& use,
                       const std::function<void(const QString&)>& useFile) {
    std::optional<ArchiveMemberIdentity> identity;
    if (auto bytes = window.storage.readProjectMember(member, kMaxBytesInMemory, &identity)) {
        // The decoded picture is looked up by the member's place in the archive; without an
        // identity use gets null and has to work from the bytes.
        const auto decoded = identity ? window.pagePictures.decoded(*identity, *bytes) : nullptr;
        // The pointer is borrowed from the local above, which lets go when this function returns,
        // so use must not store it.
        use(*bytes, decoded.get());
        return;
    }
    withMember(window, member, useFile);
}

QString pageText(const PageSurface& window) {
    return window.pageNumber.Text();
}

} // namespace korvane::ElementSteps
