#pragma once

#include <QString>

namespace korvane {

class AfterFirstPaint;
class MainWindow;
class PageTransitionCanvas;

// The main window's media at work: the background music going from file to file, the page
// movie with its position slider and end script, the movie stopped when the page changes, the
// page transition between two pages, and the media windows closed at the exit.
class PageMedia {
  public:
    explicit PageMedia(MainWindow& window);
    ~PageMedia();
    PageMedia(const PageMedia&) = delete;
    PageMedia& operator=(const PageMedia&) = delete;

    // At the start: lists the music folder, and plays its first file once the window has shown
    // its first page, or as soon as something makes the music's player before that. Nothing
    // plays when the folder holds no music or an intro movie plays (its end starts the music).
    // Opening a player probes the system's sound outputs, which may take a second or more, and
    // a sound system that does not answer keeps the probe waiting for good: only the window's
    // own first paint, or a use of the player, starts it, never the start's other late steps
    // (the page-open timer and the object look-ups run those before the window may be shown).
    void startMusicAfterFirstPaint();
    // At the exit: music not started yet never starts, nor do sounds not prepared yet get ready.
    void dropLateStarts();
    // At the start: once the window has shown its first page, the project's click and hover
    // sounds get ready to play (their players made, their files opened and the sound system
    // loaded, each on a thread of its own), so that the first click is heard as soon as later
    // ones are. A project without those sounds loads nothing for them; a window closed before
    // its first paint prepares nothing.
    void prepareSoundsAfterFirstPaint();
    // Leaving a page: the page movie stops, loses its file and hides with its slider.
    void leavePage();
    // At the start of every page build: the old page is photographed for the transition, and
    // covers the window until the transition takes over.
    void keepOldPage();
    // The transition timer's later runs: plays the page's transition from the old page.
    void playTransition(const QString& code);
    // A page that shows without a transition (the first one, or one that failed to build):
    // the old page's cover goes.
    void showPageAsIs();
    // A page just built: one whose code names no transition shows at once, since waiting for
    // the transition timer would only keep the old page on the screen longer.
    void pageBuilt(const QString& transitionCode);
    // At the exit: the intro movie, movie and media chooser windows close.
    void closeWindows();
    // The page movie's position in whole seconds, as its slider shows it.
    int playerSeconds() const;

    PageTransitionCanvas& canvas() const { return *m_canvas; }

  private:
    void wireMusic();
    void wireMovie();
    void onMovieRunning(bool running);
    void onMovieFinished(bool finished);
    void seekToSlider();

    MainWindow& m_window;
    PageTransitionCanvas* m_canvas;
    // The music's start, waiting for the window's first paint; a child of the window.
    AfterFirstPaint* m_musicStart;
    // The click and hover sounds' preparation, waiting for it as well; a child of the window.
    AfterFirstPaint* m_soundsStart;
};

} // namespace korvane
