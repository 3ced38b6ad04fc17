#pragma once

#include <QString>

namespace korvane::ProjectSounds {

// Plays the project's sound "data\<name>.wav" below the application folder (given with its
// trailing separator) when the file exists; the click sound is "enter", the hover sound "cross".
void play(const QString& appFolder, const QString& name);

} // namespace korvane::ProjectSounds
