#pragma once

#include <QString>

namespace korvane::ProjectSounds {

// Plays the project's sound "data\<name>.wav" below the application folder (given with its
// trailing separator) when the file exists; the click sound is "enter", the hover sound "cross".
void play(const QString& appFolder, const QString& name);

// Gets the click and hover sounds that the project has ready to play, so that the first click
// is heard as soon as later ones; loads nothing for a project without them. Returns at once.
void prepare(const QString& appFolder);

} // namespace korvane::ProjectSounds
