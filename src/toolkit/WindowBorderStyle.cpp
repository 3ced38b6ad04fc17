/*
 * Turns a border style number and its switches into window style bits, or applies them to a live
 * window. The two functions are independent: BorderStyleBits only computes, while
 * SetFormBorderStyle works through Form or WindowFrame and does not use the bits. For a style that
 * WindowFrame::isValidStyle refuses, the first still returns the switch bits and the second leaves
 * the window untouched.
 */
#include "toolkit/WindowBorderStyle.h"

#include "toolkit/Form.h"
#include "toolkit/WindowFrame.h"

#include <QWidget>

#include <array>

namespace korvane::WindowBorderStyle {

namespace {

constexpr uint32_t kClipChildren = 0x2000000;
constexpr uint32_t kSystemMenu = 0x80000;
constexpr uint32_t kMaximizeBox = 0x10000;
constexpr uint32_t kMinimizeBox = 0x20000;
constexpr uint32_t kAppWindow = 0x40000;
constexpr uint32_t kContextHelp = 0x400;

// Indexed by the style number; each row holds the style bits, then the extended ones. Style 2 with
// only controlBox set gives 0x14C40000 | 0x80000 = 0x14CC0000.
constexpr std::array<StyleBits, 6> kBorderStyles = {{
    {0x14000000, 0x000},
    {0x14C00000, 0x100},
    {0x14C40000, 0x100},
    {0x14C00080, 0x101},
    {0x14C00000, 0x180},
    {0x14C40000, 0x180},
}};

} // namespace

StyleBits BorderStyleBits(int style, bool clipControls, bool controlBox, bool maxButton,
                          bool minButton, bool showInTaskbar, bool helpButton) {
    StyleBits bits;
    if (clipControls) bits.style |= kClipChildren;
    if (controlBox) bits.style |= kSystemMenu;
    if (maxButton) bits.style |= kMaximizeBox;
    if (minButton) bits.style |= kMinimizeBox;
    if (showInTaskbar) bits.exStyle |= kAppWindow;
    if (helpButton) bits.exStyle |= kContextHelp;
    // The check also guards the table index.
    if (WindowFrame::isValidStyle(style)) {
        bits.style |= kBorderStyles[size_t(style)].style;
        bits.exStyle |= kBorderStyles[size_t(style)].exStyle;
    }
    return bits;
}

void SetFormBorderStyle(QWidget& window, int style, bool clipControls, bool controlBox,
                        bool maxButton, bool minButton, bool showInTaskbar, bool helpButton) {
    // Child widgets are always clipped here, and the task bar entry is the desktop's choice:
    // those two switches only count in the style bits.
    Q_UNUSED(clipControls);
    Q_UNUSED(showInTaskbar);
    if (!WindowFrame::isValidStyle(style)) return;
    WindowFrame::Buttons buttons;
    buttons.controlBox = controlBox;
    buttons.maxButton = maxButton;
    buttons.minButton = minButton;
    buttons.helpButton = helpButton;
    // A Form takes the change through its own setter; any other widget gets the frame directly.
    if (auto* form = qobject_cast<Form*>(&window))
        form->setBorderStyle(int16_t(style), buttons);
    else
        WindowFrame::apply(window, style, buttons);
    window.raise();
}

} // namespace korvane::WindowBorderStyle
