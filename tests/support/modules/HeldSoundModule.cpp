// A sound module whose preparation is held, as GStreamer's start holds it on a slow machine: the
// program's sound system is still loading on its thread for as long as a case wants. The folder
// that KORVANE_HELD_SOUND_LOAD names is where the module tells the case what happened: "held" once
// the preparation waits, "ended" once the loading thread has ended. KORVANE_HELD_SOUND_RELEASE
// says when the preparation goes on:
// - "at-exit": as the process ends (its exit handlers run), after the application has gone; the
//   exit then waits until the loading thread has done what it does after the load and ended;
// - "on-file": once the case puts a file "release" into that folder;
// - anything else: never; the process ends while the thread waits.
// Where KORVANE_HELD_SOUND_MODULE names the program's real sound module, the preparation opens
// that module once it goes on, prepares it and tells "loaded", and the pipelines are the real
// module's: the program plays as with the real module, its load only held. Otherwise the module
// plays nothing: the pipelines it makes are none.
#include "toolkit/PlaybackPipeline.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// How long the exit waits for the loading thread at the most: far longer than the few steps it
// has left take.
constexpr auto kLoaderEndWait = std::chrono::seconds(10);
// How often a preparation released by a file looks for it.
constexpr auto kReleaseLookEvery = std::chrono::milliseconds(2);

using PrepareFunction = int (*)();
using MakeFunction = korvane::PlaybackPipeline* (*)(korvane::PlaybackPipeline::NewsCall, void*);

struct Hold {
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    // The loading thread, once it waits.
    pid_t loader = 0;
};

// Never destroyed: the loading thread may wait on it as the process ends.
Hold& hold() {
    static Hold* const made = new Hold;
    return *made;
}

std::string folder() {
    const char* named = std::getenv("KORVANE_HELD_SOUND_LOAD");
    return named != nullptr ? named : "";
}

bool releasedWhen(const char* name) {
    const char* when = std::getenv("KORVANE_HELD_SOUND_RELEASE");
    return when != nullptr && std::strcmp(when, name) == 0;
}

bool releasedAtExit() {
    return releasedWhen("at-exit");
}

// The real module's maker of pipelines, once it is prepared.
std::atomic<MakeFunction> g_realMaker{nullptr};

void tell(const char* name) {
    if (folder().empty()) return;
    if (FILE* file = std::fopen((folder() + "/" + name).c_str(), "w")) std::fclose(file);
}

bool told(const char* name) {
    struct stat info {};
    return !folder().empty() && ::stat((folder() + "/" + name).c_str(), &info) == 0;
}

bool threadRuns(pid_t thread) {
    struct stat info {};
    return ::stat(("/proc/self/task/" + std::to_string(thread)).c_str(), &info) == 0;
}

// Made as the module is opened (on the loading thread), so that it goes before what the program
// made earlier as the process ends.
struct ExitRelease {
    ~ExitRelease() {
        if (!releasedAtExit()) return;
        Hold& h = hold();
        pid_t loader = 0;
        {
            const std::lock_guard<std::mutex> lock(h.mutex);
            h.released = true;
            loader = h.loader;
        }
        h.wake.notify_all();
        if (loader == 0) return;
        const auto deadline = std::chrono::steady_clock::now() + kLoaderEndWait;
        while (threadRuns(loader) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!threadRuns(loader)) tell("ended");
    }
} exitRelease;

} // namespace

extern "C" __attribute__((visibility("default"))) int korvane_sound_prepare() {
    Hold& h = hold();
    std::unique_lock<std::mutex> lock(h.mutex);
    h.loader = pid_t(::syscall(SYS_gettid));
    tell("held");
    if (releasedWhen("on-file")) {
        while (!h.released && !told("release"))
            h.wake.wait_for(lock, kReleaseLookEvery);
    } else {
        h.wake.wait(lock, [&] { return h.released; });
    }
    lock.unlock();
    const char* real = std::getenv("KORVANE_HELD_SOUND_MODULE");
    if (real == nullptr || *real == '\0') return 1;
    // Kept open for the run, as the program keeps its module.
    void* module = ::dlopen(real, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return 0;
    const auto prepare =
        reinterpret_cast<PrepareFunction>(::dlsym(module, "korvane_sound_prepare"));
    const auto make =
        reinterpret_cast<MakeFunction>(::dlsym(module, "korvane_sound_make_pipeline"));
    if (prepare == nullptr || make == nullptr || prepare() == 0) return 0;
    g_realMaker.store(make);
    tell("loaded");
    return 1;
}

extern "C" __attribute__((visibility("default"))) korvane::PlaybackPipeline*
korvane_sound_make_pipeline(korvane::PlaybackPipeline::NewsCall news, void* context) {
    const MakeFunction make = g_realMaker.load();
    return make != nullptr ? make(news, context) : nullptr;
}
