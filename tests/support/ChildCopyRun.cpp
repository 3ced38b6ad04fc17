/*
 * Starts the running executable again with a test filter and turns the outcome into one failure
 * text, left empty on success. A marker file in a scratch folder, which lives until the function
 * returns, shows whether the copy got through its cases. The outcomes are tested in a fixed order,
 * and the first that applies sets the text.
 */
#include "support/ChildCopyRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace korvane::test {

ChildCopyRun runChildCopy(const QString& filter, QProcessEnvironment environment, int timeoutMs) {
    ChildCopyRun run;
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        run.failure = QStringLiteral("no folder for the copy's premature-exit file: ") +
                      scratch.errorString();
        return run;
    }
    // Made before the copy starts, so that a copy that ends before its cases start leaves it too.
    const QString mark = scratch.filePath(QStringLiteral("premature-exit"));
    if (QFile file(mark); !file.open(QIODevice::WriteOnly)) {
        run.failure =
            QStringLiteral("cannot make the copy's premature-exit file: ") + file.errorString();
        return run;
    }
    // The environment was passed by value, so this replaces an inherited marker path for the copy
    // alone.
    environment.insert(QStringLiteral("TEST_PREMATURE_EXIT_FILE"), mark);
    QProcess copy;
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + filter});
    const bool finished = copy.waitForFinished(timeoutMs);
    if (!finished) {
        copy.kill();
        copy.waitForFinished(10000);
    }
    run.output = copy.readAll();
    // Waiting also returns false when the program never started, so this test comes before the
    // timeout one, which would otherwise report a slow copy.
    if (copy.error() == QProcess::FailedToStart) {
        run.failure = QStringLiteral("the copy did not start: ") + copy.errorString();
    } else if (!finished) {
        run.failure = QStringLiteral("the copy did not finish within %1 ms").arg(timeoutMs);
    } else if (copy.exitStatus() != QProcess::NormalExit) {
        run.failure = QStringLiteral("the copy crashed (signal %1)").arg(copy.exitCode());
    } else if (QFile::exists(mark)) {
        run.failure = QStringLiteral("the copy ended before its cases did (exit code %1)")
                          .arg(copy.exitCode());
    } else if (copy.exitCode() != 0) {
        run.failure = QStringLiteral("the copy exited with %1").arg(copy.exitCode());
    }
    return run;
}

} // namespace korvane::test
