// Runs one ctest case of a GoogleTest program and ends as the case did, whatever way the program
// ended:
//
//   korvane_case_runner <program> <arguments>...
//
// - A program that ran its cases to their end gives its own exit code: 0 passed, 77 skipped by
//   the case itself (kSkippedExitCode), anything else failed.
// - A program killed by a signal (an abort, a crash) kills this runner by the same signal, so
//   that ctest reports the crash as it would the program's own.
// - A program that ended before its cases did fails, whatever code it gave: a case that ends the
//   process (std::exit(0) in its body, the runtime's "end") never got to its own checks. GoogleTest
//   tells it by the file that TEST_PREMATURE_EXIT_FILE names, which it writes when it starts the
//   cases and removes when they are done. The runner makes the file before the program starts,
//   so that a program that ends before GoogleTest starts leaves it behind too.
//
// ctest kills the runner and the program with it when the case runs out of time; the program is
// also killed when the runner ends first.

#include "support/TestVerdict.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_program = 0;

// ctest, or the user's Ctrl+C, ends the runner: the program is told the same.
void passOn(int signal) {
    if (g_program > 0) ::kill(pid_t(g_program), signal);
}

// The premature-exit file, made in the case's working folder (the build's), else in the
// temporary folder: a runner that ctest kills when its case runs out of time leaves the file
// behind, in the build rather than in the machine's temporary folder. -1 when neither takes it.
int makeMark(std::string& path) {
    if (char* folder = ::getcwd(nullptr, 0)) {
        path = std::string(folder) + "/.korvane-case-XXXXXX";
        std::free(folder);
        if (const int file = ::mkstemp(path.data()); file >= 0) return file;
    }
    const char* temporary = std::getenv("TMPDIR");
    path = std::string(temporary != nullptr && temporary[0] != '\0' ? temporary : "/tmp") +
           "/korvane-case-XXXXXX";
    return ::mkstemp(path.data());
}

// Ends the runner by the signal that ended the program.
[[noreturn]] void endBy(int signal) {
    // The program has written its core, if any: the runner writes none.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    // A signal that ends no process by default.
    std::_Exit(128 + signal);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program> <arguments>...\n", argv[0]);
        return 2;
    }
    std::string mark;
    const int markFile = makeMark(mark);
    if (markFile < 0) {
        std::fprintf(stderr, "%s: cannot make the file %s: %s\n", argv[0], mark.c_str(),
                     std::strerror(errno));
        return 2;
    }
    ::close(markFile);
    ::setenv("TEST_PREMATURE_EXIT_FILE", mark.c_str(), 1);

    const pid_t runner = ::getpid();
    const pid_t program = ::fork();
    if (program < 0) {
        std::fprintf(stderr, "%s: cannot start %s: %s\n", argv[0], argv[1], std::strerror(errno));
        ::unlink(mark.c_str());
        return 2;
    }
    if (program == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != runner) std::_Exit(127);
        ::execv(argv[1], argv + 1);
        std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], argv[1], std::strerror(errno));
        std::_Exit(127);
    }
    g_program = program;
    struct sigaction forward {};
    forward.sa_handler = passOn;
    forward.sa_flags = SA_RESTART;
    sigemptyset(&forward.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        ::sigaction(signal, &forward, nullptr);

    int status = 0;
    while (::waitpid(program, &status, 0) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "%s: lost %s: %s\n", argv[0], argv[1], std::strerror(errno));
            ::unlink(mark.c_str());
            return 2;
        }
    }
    const bool endedEarly = ::access(mark.c_str(), F_OK) == 0;
    ::unlink(mark.c_str());
    if (WIFSIGNALED(status)) endBy(WTERMSIG(status));
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (!endedEarly) return code;
    std::fprintf(stderr,
                 "%s ended before its cases did (exit code %d): a case that ends the program "
                 "fails, whatever code it gives\n",
                 argv[1], code);
    return code == 0 || code == korvane::test::kSkippedExitCode ? 1 : code;
}
