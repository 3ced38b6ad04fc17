#include "toolkit/WaveSound.h"

#include "toolkit/SoundOutputCheck.h"

#include <QCoreApplication>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace korvane {

void WaveSound::play(const QString& nativePath) {
    if (QCoreApplication::instance() == nullptr || nativePath.isEmpty()) return;
    if (!SoundOutputCheck::answers()) return;
    // One effect per file, kept for the run: a runtime plays the same two or three sounds over
    // and over, and a kept effect does not load its file again.
    static QHash<QString, QSoundEffect*> effects;
    QSoundEffect*& effect = effects[nativePath];
    if (effect == nullptr) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(nativePath));
    }
    effect->stop();
    effect->play();
}

} // namespace korvane
