#include "toolkit/WaveSound.h"

#include "toolkit/MediaPipeline.h"

#include <QCoreApplication>
#include <QHash>
#include <QUrl>

namespace korvane {

void WaveSound::play(const QString& nativePath) {
    if (QCoreApplication::instance() == nullptr || nativePath.isEmpty()) return;
    // One pipeline per file, kept for the run: a runtime plays the same two or three sounds over
    // and over, and a kept pipeline does not load its file again.
    static QHash<QString, MediaPipeline*> players;
    MediaPipeline*& player = players[nativePath];
    if (player == nullptr) {
        player = new MediaPipeline(QCoreApplication::instance());
        player->setSource(QUrl::fromLocalFile(nativePath));
    }
    // Playing again starts the sound from its beginning, also once it played to its end.
    player->stop();
    player->play();
}

} // namespace korvane
