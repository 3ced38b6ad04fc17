#pragma once

#include "graphics/Picture.h"

namespace korvane {

// The pointing-hand cursor that picture buttons show under the mouse; its hot spot is the tip of
// the pointing finger at the top left.
namespace HandCursor {

const Picture& picture();

} // namespace HandCursor
} // namespace korvane
