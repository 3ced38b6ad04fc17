#pragma once

#include <QString>

class QSystemTrayIcon;

namespace korvane {

class Form;

// The notification-area icon. Its mouse reports reach the window's mouse-move procedure with X
// carrying the mouse message in twips (a right-button release gives 7755).
namespace TrayIcon {

// Mouse messages of the icon, as the window receives them in X (message x 15 twips).
constexpr float kLeftButtonUp = 514 * 15.0f;
constexpr float kLeftButtonDoubleClick = 515 * 15.0f;
constexpr float kRightButtonUp = 517 * 15.0f;
constexpr float kMiddleButtonUp = 520 * 15.0f;

// Shows the window's icon (the runtime's own when the window has none) with the tip (cut to 63
// bytes of the code page). An icon added before is removed first, so no icon is left that
// nothing can remove.
void AddTrayIcon(Form& window, const QString& tip);
// Whether the desktop has a notification area to show an icon in.
bool notificationAreaAvailable();
// Removes the icon added last; nothing happens without one.
void RemoveTrayIcon();
// The icon shown now, or nullptr.
QSystemTrayIcon* currentTrayIcon();

} // namespace TrayIcon
} // namespace korvane
