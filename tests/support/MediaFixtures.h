#pragma once

#include <QString>

#include <functional>

namespace korvane::test {

// Writes a mono 16-bit PCM WAV file of the given length (a quiet tone) and returns its path.
QString writeToneWav(const QString& path, int milliseconds, int sampleRate = 8000);

// Runs the event loop until the condition holds or the time (ten seconds unless given) runs
// out; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

} // namespace korvane::test
