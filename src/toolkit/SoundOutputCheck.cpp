#include "toolkit/SoundOutputCheck.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace korvane {

namespace {

enum class Check { NotStarted, Running, Answered, Silent };

struct CheckState {
    std::mutex mutex;
    std::condition_variable done;
    Check check = Check::NotStarted;
    std::chrono::steady_clock::time_point deadline;
    // Kept for the run, never deleted: where the open never comes back it runs until the process
    // ends.
    QThread* thread = nullptr;
};

CheckState& state() {
    static CheckState* shared = new CheckState; // the check's thread may outlive every static
    return *shared;
}

} // namespace

void SoundOutputCheck::start() {
    CheckState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.check != Check::NotStarted) return;
        s.check = Check::Running;
        s.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
    }
    // A player opens its sound output as it is given one, as the players do.
    QThread* thread = QThread::create([] {
        {
            QMediaPlayer player;
            QAudioOutput output;
            player.setAudioOutput(&output);
        }
        CheckState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.check == Check::Running) s.check = Check::Answered;
        s.done.notify_all();
    });
    thread->setObjectName(QStringLiteral("sound check"));
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.thread = thread;
    }
    thread->start();
}

bool SoundOutputCheck::answers() {
    CheckState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.check == Check::NotStarted) return true;
    s.done.wait_until(lock, s.deadline, [&s] { return s.check != Check::Running; });
    // An open that comes back after the bound finds the players already without sound; it stays
    // so for the run, so that no player differs from the others.
    if (s.check == Check::Running) s.check = Check::Silent;
    return s.check == Check::Answered;
}

} // namespace korvane
