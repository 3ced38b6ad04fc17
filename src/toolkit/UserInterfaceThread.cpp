#include "toolkit/UserInterfaceThread.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace korvane::UserInterfaceThread {

namespace {

[[noreturn]] void finish(const std::function<int()>& body) {
    const int result = body();
    std::fflush(nullptr);
    std::exit(result);
}

void* threadMain(void* body) {
    finish(*static_cast<const std::function<int()>*>(body));
}

} // namespace

void runAndExit(const std::function<int()>& body) {
    // The thread must be the first to use Qt: the first thread that does is the one Qt takes
    // for its windows and event loop.
    pthread_attr_t attributes;
    pthread_t thread;
    bool started = false;
    if (pthread_attr_init(&attributes) == 0) {
        started = pthread_attr_setstacksize(&attributes, kStackBytes) == 0 &&
                  pthread_create(&thread, &attributes, threadMain,
                                 const_cast<std::function<int()>*>(&body)) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!started) finish(body);
    // The thread ends the process; this one only waits.
    pthread_join(thread, nullptr);
    std::abort();
}

} // namespace korvane::UserInterfaceThread
