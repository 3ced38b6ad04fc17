#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace korvane {

// The settings of a title-bar skin file: comma-separated fields in records of 21, every record
// applied in turn, so the last one's values stay. A field that does not convert to its type (or
// does not fit it) is left out and its setting keeps the value it had; a record cut short by the
// end of the file applies the fields it has. The reader takes a file of at most kMaxFileBytes,
// always ends (at the end of the text, or at once for a file it cannot read) and reports how many
// records it applied.
struct TitleBarSkin {
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    static constexpr int kFieldsPerRecord = 21;

    std::optional<int32_t> BackColorV1Begin, BackColorV1End, BackColorV2Begin, BackColorV2End;
    std::optional<int32_t> BorderColorHighLight, BorderColorDarkLight, BackColor;
    std::optional<int32_t> CaptionColor, CaptionShadowColor, CaptionBorderColor;
    std::optional<int32_t> Style;
    std::optional<uint8_t> IconStyle;
    std::optional<bool> ShowClose, ShowMinimized;
    std::optional<float> BackColorCover;
    std::optional<bool> Caption3DBottom, Caption3DLeft, Caption3DRight, Caption3DTop;
    std::optional<bool> CaptionBorder;
    // The outline colour of the frame drawn around the main window.
    std::optional<int32_t> FrameColor;
    int records = 0;

    // False in `opened` when the file is missing, not a file, too large or unreadable.
    static TitleBarSkin read(const QString& projectPath, bool* opened = nullptr);
    static TitleBarSkin parse(const QString& text);
};

} // namespace korvane
