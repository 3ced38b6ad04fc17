#pragma once

namespace korvane {

class PageSurface;

// The background music of the main window: the files of its playlist played one after the
// other, from the first again after the last.
namespace BackgroundMusic {

// Lists the music folder of the application ("data\sound").
void listFolder(PageSurface& window);
// Plays the playlist's first file; without files the music stays silent.
void playFirst(PageSurface& window);
// After a file's natural end: plays the next file. An empty list stops the music, so an end
// never asks for the next file again and again.
void playNext(PageSurface& window);

} // namespace BackgroundMusic
} // namespace korvane
