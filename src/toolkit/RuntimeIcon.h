#pragma once

#include <QIcon>

namespace korvane {

// The runtime's own icon, drawn here rather than read from a file, for windows and the
// notification-area icon of a project that brings no icon of its own.
namespace RuntimeIcon {

QIcon icon();

} // namespace RuntimeIcon
} // namespace korvane
