#pragma once

namespace korvane::test {

// The exit code a test program gives ctest for the cases it ran. ctest takes a program's
// verdict from this code alone (the skip marker in a program's output is switched off: a case
// that prints the output of a child copy would be taken for skipped while it fails):
// - a failure gives GoogleTest's own code, and ctest reports the case Failed;
// - a run whose filter names no case ran nothing and checked nothing: 1, a failure (a renamed
//   case must not pass that way);
// - where every case that ran skipped itself and none passed or failed, kSkippedExitCode, which
//   ctest reports as Skipped;
// - otherwise 0.
// A program that ends before its cases did is failed by the case runner (runner/CaseRunner.cpp)
// and by the case that started it as a child copy (ChildCopyRun.h).
constexpr int kSkippedExitCode = 77;
int verdictOf(int runAllTestsResult);

} // namespace korvane::test
