#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>

namespace korvane::test {

// The movie of the program cases' discs, and how the cases see it play: its place on the page
// (pixels of the client area) and the middle of that place on the screen.
constexpr int kMovieLeft = 20, kMovieTop = 20, kMovieWidth = 200, kMovieHeight = 160;

// A movie of 8 s with a sound track (a tone of `toneHz` at `amplitude`, `rate` samples a second):
// each of its 80 frames in a bright colour of its own.
QByteArray movieWithSound(int toneHz, int amplitude, int rate = 8000);

// A movie of 10 s whose pictures are black but for a white flash of two frames (80 ms) at each
// whole second from the first on, and whose sound is silent but for a beep (1 kHz, 100 ms) at each
// of those seconds: where picture and sound meet, each beep is heard as its flash shows. Its start
// is dark and silent, since a player shows a movie's first picture as soon as it is ready, before
// the movie plays and its sound is heard.
QByteArray flashAndBeepMovie();

// Writes the movie of JPEG pictures and PCM sound in the AVI `from` to `to` in another coding,
// with GStreamer's own encoders: `pictures` and `sound` are the encoders' elements (with their
// settings), `muxer` the container's. False when it could not be made.
bool transcodeMovie(const QString& from, const QString& to, const QString& pictures,
                    const QString& sound, const QString& muxer);

// The colour at the middle of the movie's place on the screen, as the server has it.
QRgb movieMiddle(const QString& window);

// The movie's pictures change on the screen: three of its colours show there in turn.
bool moviePlays(const QString& window);

} // namespace korvane::test
