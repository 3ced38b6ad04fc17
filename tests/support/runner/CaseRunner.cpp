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
// ctest kills the runner and the program with it when the case runs out of time, by SIGKILL, which
// the runner cannot catch; the program is also killed when the runner ends first. A watcher of the
// runner's own, which ctest does not kill, removes the file once both have ended, whatever way.
//
// Each case gets a temporary folder of its own (TMPDIR), which the program and every program it
// starts write into, and which goes with the case in the same way: a program killed by its case,
// or by ctest, never removes its temporary files itself, and a suite's runs would pile them up.

#include "support/TestVerdict.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_program = 0;

// ctest, or the user's Ctrl+C, ends the runner: the program is told the same.
void passOn(int signal) {
    if (g_program > 0) ::kill(pid_t(g_program), signal);
}

// The temporary folder the runner was given.
std::string temporaryFolder() {
    const char* given = std::getenv("TMPDIR");
    return given != nullptr && given[0] != '\0' ? given : "/tmp";
}

// The premature-exit file, made in the case's working folder (the build's), else in the
// temporary folder. -1 when neither takes it.
int makeMark(std::string& path) {
    if (char* folder = ::getcwd(nullptr, 0)) {
        path = std::string(folder) + "/.korvane-case-XXXXXX";
        std::free(folder);
        if (const int file = ::mkstemp(path.data()); file >= 0) return file;
    }
    path = temporaryFolder() + "/korvane-case-XXXXXX";
    return ::mkstemp(path.data());
}

// The case's temporary folder, made in the temporary folder the runner was given; empty when none
// could be made (the case then uses that folder itself).
std::string makeCaseTemporary() {
    std::string path = temporaryFolder() + "/korvane-case-tmp-XXXXXX";
    return ::mkdtemp(path.data()) != nullptr ? path : std::string();
}

// Removes the folder at `path` with all it holds, also what a case made read-only; follows no
// link and stays on the folder's file system.
void removeTree(const std::string& path) {
    if (path.empty()) return;
    const auto openUp = [](const char* entry, const struct stat* info, int kind, FTW*) {
        if (kind == FTW_D || kind == FTW_DNR) ::chmod(entry, (info->st_mode & 07777) | S_IRWXU);
        return 0;
    };
    const auto remove = [](const char* entry, const struct stat*, int kind, FTW*) {
        if (kind == FTW_DP || kind == FTW_D || kind == FTW_DNR)
            ::rmdir(entry);
        else
            ::unlink(entry);
        return 0;
    };
    ::nftw(path.c_str(), openUp, 16, FTW_PHYS | FTW_MOUNT);
    ::nftw(path.c_str(), remove, 16, FTW_PHYS | FTW_MOUNT | FTW_DEPTH);
}

// Waits until `process` has ended (a zombie counts), when the system can say so.
void waitEnded(pid_t process) {
#ifdef SYS_pidfd_open
    const int handle = int(::syscall(SYS_pidfd_open, process, 0));
    if (handle < 0) return; // ended and reaped already, or no such call
    pollfd ended{handle, POLLIN, 0};
    while (::poll(&ended, 1, -1) < 0 && errno == EINTR) {
    }
    ::close(handle);
#else
    (void)process;
#endif
}

// Starts the watcher that removes the file at `mark` and the folder at `temporary` once the runner
// has ended and the program too, also when ctest kills both when the case runs out of time. ctest
// kills the runner and the processes whose parent it is; the watcher is a grandchild, whose parent
// ends at once, so it is not among them. The runner holds the write end of a pipe that it gives the
// watcher, and sends the program's id through it, then a byte once it has reaped the program (whose
// id may then name another process): the pipe reads to its end when the runner has ended. Gives the
// write end, -1 when no watcher could be started (the file is then removed only by the runner).
int startWatcher(const std::string& mark, const std::string& temporary) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return -1;
    }
    if (middle == 0) {
        ::close(pipeEnds[1]);
        ::setsid();
        if (::fork() != 0) std::_Exit(0);
        // Holds nothing of ctest's: its output pipes close when the runner's do.
        if (const int nothing = ::open("/dev/null", O_RDWR); nothing >= 0) {
            for (const int stream : {0, 1, 2})
                ::dup2(nothing, stream);
            if (nothing > 2) ::close(nothing);
        }
        pid_t program = 0;
        ssize_t got = 0;
        while ((got = ::read(pipeEnds[0], &program, sizeof program)) < 0 && errno == EINTR) {
        }
        bool reaped = false;
        for (char rest[16];;) {
            const ssize_t read = ::read(pipeEnds[0], rest, sizeof rest);
            if (read == 0 || (read < 0 && errno != EINTR)) break;
            reaped = reaped || read > 0;
        }
        if (got == ssize_t(sizeof program) && program > 0 && !reaped) waitEnded(program);
        ::unlink(mark.c_str());
        removeTree(temporary);
        std::_Exit(0);
    }
    ::close(pipeEnds[0]);
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    return pipeEnds[1];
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
    const std::string temporary = makeCaseTemporary();
    if (!temporary.empty()) ::setenv("TMPDIR", temporary.c_str(), 1);
    const int watcher = startWatcher(mark, temporary);

    const pid_t runner = ::getpid();
    const pid_t program = ::fork();
    if (program < 0) {
        std::fprintf(stderr, "%s: cannot start %s: %s\n", argv[0], argv[1], std::strerror(errno));
        ::unlink(mark.c_str());
        removeTree(temporary);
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
    // A pipe's write of a few bytes is whole; the watcher that missed it still removes the file.
    if (watcher >= 0) {
        [[maybe_unused]] const ssize_t sent = ::write(watcher, &program, sizeof program);
    }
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
            removeTree(temporary);
            return 2;
        }
    }
    if (watcher >= 0) {
        [[maybe_unused]] const ssize_t sent = ::write(watcher, "r", 1);
    }
    const bool endedEarly = ::access(mark.c_str(), F_OK) == 0;
    ::unlink(mark.c_str());
    removeTree(temporary);
    if (WIFSIGNALED(status)) endBy(WTERMSIG(status));
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (!endedEarly) return code;
    std::fprintf(stderr,
                 "%s ended before its cases did (exit code %d): a case that ends the program "
                 "fails, whatever code it gives\n",
                 argv[1], code);
    return code == 0 || code == korvane::test::kSkippedExitCode ? 1 : code;
}
