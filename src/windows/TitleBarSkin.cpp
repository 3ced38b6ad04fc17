/*
 * Reads a stored skin as a run of text items and sorts them into optional fields by position.
 * parse() takes the text itself and read() a file; both hand an opened reader to readAll(), which
 * passes each item with its place in the record to apply(). All records fill the same skin, so a
 * later one overrides an earlier one field by field.
 */
#include "windows/TitleBarSkin.h"

#include "core/Conversions.h"
#include "core/PathResolver.h"
#include "core/SequentialReader.h"

#include <QFileInfo>

namespace korvane {

namespace {

void setWhole(std::optional<int32_t>& field, const QString& text) {
    // Text that does not convert leaves the field as it was, perhaps with the value of an earlier
    // record.
    if (const auto value = conv::toLong(text)) field = *value;
}

void setFlag(std::optional<bool>& field, const QString& text) {
    if (const auto value = conv::toBoolean(text)) field = *value;
}

void apply(TitleBarSkin& skin, int index, const QString& text) {
    // Table order is item order: moving an entry would send stored values to other fields.
    std::optional<int32_t>* const wholes[] = {&skin.BackColorV1Begin,
                                              &skin.BackColorV1End,
                                              &skin.BackColorV2Begin,
                                              &skin.BackColorV2End,
                                              &skin.BorderColorHighLight,
                                              &skin.BorderColorDarkLight,
                                              &skin.BackColor,
                                              &skin.CaptionColor,
                                              &skin.CaptionShadowColor,
                                              &skin.CaptionBorderColor,
                                              &skin.Style};
    std::optional<bool>* const flags[] = {&skin.Caption3DBottom, &skin.Caption3DLeft,
                                          &skin.Caption3DRight, &skin.Caption3DTop,
                                          &skin.CaptionBorder};
    if (index < 11) {
        setWhole(*wholes[index], text);
    } else if (index == 11) {
        const auto value = conv::toLong(text);
        // Checked before narrowing, since 256 would wrap to 0 in 8 bits.
        if (value && *value >= 0 && *value <= 255) skin.IconStyle = uint8_t(*value);
    } else if (index == 12) {
        setFlag(skin.ShowClose, text);
    } else if (index == 13) {
        setFlag(skin.ShowMinimized, text);
    } else if (index == 14) {
        if (const auto value = conv::toSingle(text)) skin.BackColorCover = *value;
    } else if (index < 20) {
        setFlag(*flags[index - 15], text);
    } else {
        setWhole(skin.FrameColor, text);
    }
}

TitleBarSkin readAll(SequentialReader& reader) {
    TitleBarSkin skin;
    QString item;
    // Every item read moves the reader on, so the loop ends with the text.
    while (!reader.atEndOfItems()) {
        int field = 0;
        while (field < TitleBarSkin::kFieldsPerRecord && reader.readItem(item))
            apply(skin, field++, item);
        // A record cut short still counts; one without a single item ends the loop.
        if (field == 0) break;
        ++skin.records;
    }
    return skin;
}

} // namespace

TitleBarSkin TitleBarSkin::parse(const QString& text) {
    SequentialReader reader;
    reader.openText(text);
    return readAll(reader);
}

TitleBarSkin TitleBarSkin::read(const QString& projectPath, bool* opened) {
    SequentialReader reader;
    const QFileInfo info(PathResolver::resolve(projectPath));
    // The size is checked before the file is opened. A failure returns a fresh skin, and `opened`,
    // which may be null, lets the caller tell that from a file without usable values.
    const bool ok = info.isFile() && info.size() <= kMaxFileBytes && reader.open(projectPath);
    if (opened) *opened = ok;
    if (!ok) return {};
    return readAll(reader);
}

} // namespace korvane
