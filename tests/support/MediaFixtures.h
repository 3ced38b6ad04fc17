#pragma once

#include <QString>

#include <functional>

namespace korvane::test {

// Writes a mono 16-bit PCM WAV file of the given length (a quiet tone, of 440 Hz unless given)
// and returns its path.
QString writeToneWav(const QString& path, int milliseconds, int sampleRate = 8000,
                     double hertz = 440.0);

// A generous deadline for an event a test waits for: a loaded machine answers late, never not at
// all. A wait whose event comes returns at once, so the deadline costs only a failing test.
constexpr int kEventWaitMs = 30000;

// Runs the event loop until the condition holds or the time (kEventWaitMs unless given) runs
// out; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kEventWaitMs);

} // namespace korvane::test
