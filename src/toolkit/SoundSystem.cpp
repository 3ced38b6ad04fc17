#include "toolkit/SoundSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace korvane {

const char* const SoundSystem::kModuleFileName = "libkorvane_sound.so";

namespace {

using PrepareFunction = int (*)();

struct Waiter {
    QPointer<QObject> context;
    std::function<void()> loaded;
};

struct SoundState {
    QStringList folders;
    std::atomic<SoundSystem::State> state{SoundSystem::State::NotLoaded};
    std::atomic<MakePlaybackPipeline> maker{nullptr};
    // Made on the window's thread with the first load: the loading thread tells the waiters
    // through it. It goes with the application, which may end before the load does: the mutex
    // keeps it from going while the loading thread posts to it.
    std::mutex heraldMutex;
    QObject* herald = nullptr;
    std::vector<Waiter> waiters;
    // The loading thread opens the module's library (and the libraries it needs) until then.
    std::mutex openMutex;
    std::condition_variable openEnded;
    bool opening = false;
};

// How long the program's exit waits for the module's library to open, at the most: an open
// takes milliseconds, and a busy machine may stretch it to a second.
constexpr auto kOpenWaitAtExit = std::chrono::seconds(5);

SoundState& sound() {
    // Never destroyed: the loading thread is not waited for, and may still run as the program's
    // statics go.
    static SoundState* const s = new SoundState;
    return *s;
}

struct ModuleCalls {
    PrepareFunction prepare = nullptr;
    MakePlaybackPipeline maker = nullptr;
};

// Opens the module's library; its calls, null where no folder holds one that opens.
ModuleCalls openLibrary(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QString path =
            QDir(folder).filePath(QString::fromLatin1(SoundSystem::kModuleFileName));
        if (!QFileInfo(path).isFile()) continue;
        // Kept open for the run: GStreamer holds the relay's type.
        auto* library = new QLibrary(path);
        library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        const auto prepare =
            reinterpret_cast<PrepareFunction>(library->resolve("korvane_sound_prepare"));
        const auto maker =
            reinterpret_cast<MakePlaybackPipeline>(library->resolve("korvane_sound_make_pipeline"));
        if (prepare == nullptr || maker == nullptr) {
            qWarning("Sound: %s cannot be opened: %s", qPrintable(path),
                     qPrintable(library->errorString()));
            delete library;
            continue;
        }
        return {prepare, maker};
    }
    return {};
}

void openEnded() {
    SoundState& s = sound();
    {
        std::lock_guard<std::mutex> lock(s.openMutex);
        s.opening = false;
    }
    s.openEnded.notify_all();
}

// Run as the program ends, before its libraries' destructors. The last step of the exit runs
// those and marks each library as not started, so an open of a library that goes on meanwhile
// starts the libraries it needs again, over objects they have destroyed (the C++ runtime's, the
// sanitizers'): the exit waits for the loading thread's open to end. The module's preparation
// (GStreamer's start), which can take long, is not waited for.
void waitForTheOpenAtExit() {
    SoundState& s = sound();
    std::unique_lock<std::mutex> lock(s.openMutex);
    s.openEnded.wait_for(lock, kOpenWaitAtExit, [&] { return !s.opening; });
}

// On the window's thread: the load has ended.
void tellWaiters() {
    std::vector<Waiter> waiters;
    waiters.swap(sound().waiters);
    for (Waiter& waiter : waiters)
        if (waiter.context) waiter.loaded();
}

} // namespace

void SoundSystem::load() {
    SoundState& s = sound();
    State expected = State::NotLoaded;
    if (!s.state.compare_exchange_strong(expected, State::Loading)) return;
    s.herald = new QObject(QCoreApplication::instance());
    QObject::connect(s.herald, &QObject::destroyed, [] {
        SoundState& state = sound();
        std::lock_guard<std::mutex> lock(state.heraldMutex);
        state.herald = nullptr;
    });
    QStringList folders{QCoreApplication::applicationDirPath()};
    folders += s.folders;
    {
        std::lock_guard<std::mutex> lock(s.openMutex);
        s.opening = true;
    }
    std::atexit(waitForTheOpenAtExit);
    std::thread([folders] {
        const ModuleCalls calls = openLibrary(folders);
        openEnded();
        const MakePlaybackPipeline maker =
            calls.prepare != nullptr && calls.prepare() != 0 ? calls.maker : nullptr;
        if (maker == nullptr)
            qWarning("Sound: %s is missing or cannot be opened; media is not played",
                     kModuleFileName);
        SoundState& state = sound();
        state.maker.store(maker);
        state.state.store(maker != nullptr ? State::Ready : State::Missing);
        // Nobody is left to tell when the application has ended meanwhile.
        std::lock_guard<std::mutex> lock(state.heraldMutex);
        if (state.herald != nullptr)
            QMetaObject::invokeMethod(state.herald, tellWaiters, Qt::QueuedConnection);
    }).detach();
}

SoundSystem::State SoundSystem::state() {
    return sound().state.load();
}

MakePlaybackPipeline SoundSystem::pipelineMaker() {
    return sound().maker.load();
}

void SoundSystem::whenLoaded(QObject* context, std::function<void()> loaded) {
    load();
    const State now = state();
    if (now == State::Ready || now == State::Missing) {
        loaded();
        return;
    }
    sound().waiters.push_back({context, std::move(loaded)});
}

void SoundSystem::addSearchFolder(const QString& folder) {
    sound().folders.append(folder);
}

} // namespace korvane
