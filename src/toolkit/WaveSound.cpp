#include "toolkit/WaveSound.h"

#include "toolkit/MediaPipeline.h"

#include <QCoreApplication>
#include <QHash>
#include <QUrl>

namespace korvane {

MediaPipeline* WaveSound::player(const QString& nativePath) {
    if (QCoreApplication::instance() == nullptr || nativePath.isEmpty()) return nullptr;
    // One pipeline per file, kept for the run: a runtime plays the same two or three sounds over
    // and over, and a kept pipeline does not load its file again.
    static QHash<QString, MediaPipeline*> players;
    MediaPipeline*& kept = players[nativePath];
    if (kept == nullptr) {
        kept = new MediaPipeline(QCoreApplication::instance());
        kept->setSource(QUrl::fromLocalFile(nativePath));
    }
    return kept;
}

void WaveSound::play(const QString& nativePath) {
    MediaPipeline* const sound = player(nativePath);
    if (sound == nullptr) return;
    // Playing again starts the sound from its beginning, also once it played to its end.
    sound->stop();
    sound->play();
}

void WaveSound::prepare(const QString& nativePath) {
    player(nativePath);
}

} // namespace korvane
