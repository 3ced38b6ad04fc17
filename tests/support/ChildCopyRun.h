#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace korvane::test {

// The cases of this test program that a filter names, run in a fresh copy of the program and
// judged as ctest judges a case: the copy passes only when it ran its cases to their end and
// exited with 0 (TestVerdict.h). It fails when it crashed, exited with another code (a failure,
// a filter that names no case, every case skipped), ran out of time (it is then killed), or ended
// before its cases did, which GoogleTest tells by the premature-exit file it leaves behind then
// (TEST_PREMATURE_EXIT_FILE). The copy is given a file of its own, never the one of the program
// that starts it, which it would remove.
struct ChildCopyRun {
    // What the copy wrote, both channels in one.
    QByteArray output;
    // Why the copy did not pass; empty when it passed.
    QString failure;

    bool passed() const { return failure.isEmpty(); }
};

// Runs the copy with `environment` and waits for it (`timeoutMs`, or without end for -1).
ChildCopyRun runChildCopy(const QString& filter, QProcessEnvironment environment, int timeoutMs);

} // namespace korvane::test
