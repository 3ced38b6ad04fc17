/*
 * Plays the application's sound folder as background music, one playlist file at a time. The
 * folder has to be listed before the first or next file is asked for, and both requests end in the
 * same play step.
 */
#include "runtime/BackgroundMusic.h"

#include "core/PathResolver.h"
#include "runtime/PageSurface.h"

namespace korvane::BackgroundMusic {

namespace {

void play(PageSurface& window, const QString& path) {
    if (path.isEmpty()) {
        // Without music there is nothing to stop unless a player was made.
        if (MediaPlayer* music = window.backgroundMusicIfMade()) music->StopAMovie();
        return;
    }
    // Reached only with a file to play, so a silent page makes no player here.
    MediaPlayer& music = window.backgroundMusic();
    music.setFileName(path);
    music.PlayAMovie();
}

} // namespace

void listFolder(PageSurface& window) {
    window.musicList.setFolder(
        PathResolver::resolve(window.appFolder.Text() + QStringLiteral("data\\sound")));
}

void playFirst(PageSurface& window) {
    play(window, window.musicList.first());
}

void playNext(PageSurface& window) {
    play(window, window.musicList.next());
}

} // namespace korvane::BackgroundMusic
