#pragma once

namespace korvane::test {

// The exit code a test program gives ctest for the cases it ran. ctest takes a program's
// verdict from this code alone (the skip marker in a program's output is switched off: a case
// that prints the output of a child copy would be taken for skipped while it fails):
// - a failure gives GoogleTest's own code, and ctest reports the case Failed;
// - where every case that ran skipped itself and none passed or failed, kSkippedExitCode, which
//   ctest reports as Skipped;
// - otherwise 0.
constexpr int kSkippedExitCode = 77;
int verdictOf(int runAllTestsResult);

} // namespace korvane::test
