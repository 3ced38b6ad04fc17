#pragma once

#include <QtGlobal>

#include <cstdint>
#include <optional>

class QEvent;
class QWidget;

namespace korvane {

// A window message as the message filter reports it: the message number and its two parameters,
// 32-bit as the stored projects' handlers expect them. Qt events become messages in one place,
// translate(), so every filter owner sees the same numbers.
struct WindowMessageFilterMessage {
    // Message numbers the filter reports.
    static constexpr int32_t Move = 0x0003;
    static constexpr int32_t Size = 0x0005;
    static constexpr int32_t SetFocus = 0x0007;
    static constexpr int32_t KillFocus = 0x0008;
    static constexpr int32_t Enable = 0x000A;
    static constexpr int32_t Paint = 0x000F;
    static constexpr int32_t Close = 0x0010;
    static constexpr int32_t ShowWindow = 0x0018;
    static constexpr int32_t KeyDown = 0x0100;
    static constexpr int32_t KeyUp = 0x0101;
    static constexpr int32_t MouseMove = 0x0200;
    static constexpr int32_t LeftButtonDown = 0x0201;
    static constexpr int32_t LeftButtonUp = 0x0202;
    static constexpr int32_t LeftButtonDoubleClick = 0x0203;
    static constexpr int32_t RightButtonDown = 0x0204;
    static constexpr int32_t RightButtonUp = 0x0205;
    static constexpr int32_t RightButtonDoubleClick = 0x0206;
    static constexpr int32_t MiddleButtonDown = 0x0207;
    static constexpr int32_t MiddleButtonUp = 0x0208;
    static constexpr int32_t MiddleButtonDoubleClick = 0x0209;
    static constexpr int32_t MouseWheel = 0x020A;
    static constexpr int32_t MouseLeave = 0x02A3;

    // Key-state bits of the first parameter of mouse messages.
    static constexpr int32_t LeftButtonBit = 0x0001;
    static constexpr int32_t RightButtonBit = 0x0002;
    static constexpr int32_t ShiftBit = 0x0004;
    static constexpr int32_t ControlBit = 0x0008;
    static constexpr int32_t MiddleButtonBit = 0x0010;

    int32_t message = 0;
    int32_t wParam = 0;
    int32_t lParam = 0;

    // The message of a Qt event delivered to a widget, or nothing for events without one. Mouse
    // messages carry the key state in wParam and the position in pixels in lParam (x in the low
    // 16 bits, y in the high 16 bits, each signed); key messages carry the virtual-key code.
    static std::optional<WindowMessageFilterMessage> translate(const QEvent& event);
    // The virtual-key code of a Qt key (0 for keys without one).
    static int32_t virtualKey(int qtKey);
    // Two signed 16-bit halves packed into one parameter, and unpacked again.
    static int32_t packPoint(int x, int y);
    static int16_t lowWordSigned(int32_t value) { return int16_t(uint32_t(value) & 0xFFFFu); }
    static int16_t highWordSigned(int32_t value) { return int16_t(uint32_t(value) >> 16); }
};

} // namespace korvane
