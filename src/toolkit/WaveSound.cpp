#include "toolkit/WaveSound.h"

#include "toolkit/SoundSystem.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QHash>
#include <QMediaPlayer>
#include <QUrl>

namespace korvane {

void WaveSound::play(const QString& nativePath) {
    if (QCoreApplication::instance() == nullptr || nativePath.isEmpty()) return;
    // One player per file, kept for the run: a runtime plays the same two or three sounds over
    // and over, and a kept player does not load its file again.
    static QHash<QString, QMediaPlayer*> players;
    QMediaPlayer*& player = players[nativePath];
    if (player == nullptr) {
        QAudioOutput* output = SoundSystem::makeOutput(nullptr);
        player = new QMediaPlayer(QCoreApplication::instance());
        output->setParent(player);
        player->setAudioOutput(output);
        player->setSource(QUrl::fromLocalFile(nativePath));
    }
    // Playing again starts the sound from its beginning, also once it played to its end (a
    // player at its end plays nothing more until it is stopped).
    player->stop();
    player->play();
}

} // namespace korvane
