#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

namespace korvane {

// Everything a title bar's picture is drawn from. Colours are OLE colours (0x00BBGGRR, a set high
// bit names a system colour); positions are pixels of the bar. The values are those of a bar
// placed fresh.
struct TitleBarLook {
    int16_t Style = 8;
    bool DashBack = false;
    int32_t BackColor = 0x4F3026; // RGB(38, 48, 79)
    float BackColorCover = 3;
    int32_t BackColorV1Begin = 0xE6E6E6;
    int32_t BackColorV1End = 0x8C6E5A; // RGB(90, 110, 140)
    int32_t BackColorV2Begin = 0x8C6E5A;
    int32_t BackColorV2End = 0x4F3026;
    int32_t BorderColorHighLight = 0xFFFFFF;
    int32_t BorderColorDarkLight = 0;
    uint8_t BorderNormal = 2;
    int32_t CaptionColor = 0xFFFFFF;
    int32_t CaptionColorBack = 0x3C3C3C;
    int32_t CaptionShadowColor = 0x3C3C3C;
    int32_t CaptionBorderColor = 0;
    bool CaptionBorder = false;
    uint8_t Caption3DWidth = 2;
    bool Caption3DTop = false;
    bool Caption3DBottom = true;
    bool Caption3DLeft = false;
    bool Caption3DRight = true;
    int32_t CaptionPosX = 0;
    int32_t CaptionPosY = 2;
    QString Caption = QStringLiteral("TitleBar");
    QFont Font = QFont(QStringLiteral("Tahoma"), 14);
    bool ShowClose = true;
    bool ShowMinimized = true;
    bool ShowMaximized = false;
    bool ShowCloseEnabled = true;
    bool ShowMinimizedEnabled = true;
    bool ShowMaximizedEnabled = true;
    uint8_t IconStyle = 0;
    QImage PictureButton;
    int32_t PicturePosMode = 0;
    int16_t PicturePosX = 6;
    int16_t PicturePosY = 4;
};

} // namespace korvane
