#include "support/ChildCopyRun.h"
#include "support/TestVerdict.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Leaves files in the case's temporary folder, one of them in a read-only folder, as a program
// killed before it could remove them does.
void leaveTemporaryFiles() {
    const QString folder = QDir::temp().filePath(QStringLiteral("left-by-%1").arg(::getpid()));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/read-only")));
    for (const QString& name : {QStringLiteral("/file"), QStringLiteral("/read-only/file")}) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left behind");
    }
    QFile::setPermissions(folder + QStringLiteral("/read-only"),
                          QFile::ReadOwner | QFile::ExeOwner);
}

} // namespace

TEST(Verdicts, Passes) {
    leaveTemporaryFiles();
    EXPECT_EQ(2 + 2, 4);
}

TEST(Verdicts, SkipsItself) {
    GTEST_SKIP() << "this case skips itself";
}

TEST(Verdicts, FailsWithAChildsSkips) {
    ADD_FAILURE() << "the child copy's output:\n"
                  << "[ RUN      ] Rows/Child.Case/0\n"
                  << "[  SKIPPED ] Rows/Child.Case/0 (0 ms)\n"
                  << "[  SKIPPED ] 1 test, listed below:\n";
}

// A case that ends the program in its body, as the runtime's "end" does, never reaches its checks.
TEST(Verdicts, EndsTheProgram) {
    std::exit(0);
}

// Ending with the code of a skipped case, which the runtime's "end" may give too.
TEST(Verdicts, EndsTheProgramWithTheSkipCode) {
    std::_Exit(korvane::test::kSkippedExitCode);
}

TEST(Verdicts, Aborts) {
    std::abort();
}

TEST(Verdicts, Crashes) {
    leaveTemporaryFiles();
    std::raise(SIGSEGV);
}

// Sleeps until it is killed; says who it is first, so that the script can see that it was.
TEST(Verdicts, RunsOutOfTime) {
    leaveTemporaryFiles();
    QFile pid(QStringLiteral("runs-out-of-time.pid"));
    ASSERT_TRUE(pid.open(QIODevice::WriteOnly));
    pid.write(QByteArray::number(qint64(::getpid())));
    pid.close();
    std::this_thread::sleep_for(std::chrono::minutes(10));
}

// A case that runs cases of its program in a child copy passes only when the copy's cases pass:
// the copy is judged as ctest judges a case.
TEST(Verdicts, JudgesChildCopiesAsCases) {
    int argc = 1;
    char name[] = "verdicts";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    struct Case {
        const char* filter;
        int timeoutMs;
        bool passes;
        const char* failure; // a part of the reason given
    };
    const Case cases[] = {
        {"Verdicts.Passes", 120000, true, ""},
        {"Verdicts.SkipsItself", 120000, false, "exited with 77"},
        {"Verdicts.FailsWithAChildsSkips", 120000, false, "exited with 1"},
        {"Verdicts.NoSuchCase", 120000, false, "exited with 1"},
        {"Verdicts.EndsTheProgram", 120000, false, "ended before its cases did"},
        {"Verdicts.EndsTheProgramWithTheSkipCode", 120000, false, "ended before its cases did"},
        {"Verdicts.Aborts", 120000, false, "crashed"},
        {"Verdicts.Crashes", 120000, false, "crashed"},
        {"Verdicts.RunsOutOfTime", 3000, false, "did not finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const korvane::test::ChildCopyRun run = korvane::test::runChildCopy(
            c.filter, QProcessEnvironment::systemEnvironment(), c.timeoutMs);
        EXPECT_EQ(run.passed(), c.passes) << run.failure.toStdString() << "\n"
                                          << run.output.toStdString();
        EXPECT_TRUE(run.failure.contains(QLatin1String(c.failure))) << run.failure.toStdString();
    }
}
