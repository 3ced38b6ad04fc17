/*
 * Finds a project's sounds by name in its data folder and hands them to the platform services to
 * play or to get ready. A missing file is passed over silently.
 */
#include "shell/ProjectSounds.h"

#include "core/PathResolver.h"
#include "core/PlatformServices.h"
#include "services/PathText.h"

namespace korvane::ProjectSounds {

namespace {

// The sound's file, resolved; empty when the project has none.
QString soundFile(const QString& appFolder, const QString& name) {
    // The folder must end with its separator: "C:\show\" and "enter" give
    // "C:\show\data\enter.wav".
    const QString path = appFolder + QStringLiteral("data\\") + name + QStringLiteral(".wav");
    return PathText::FileExists(path) ? PathResolver::resolve(path) : QString();
}

} // namespace

void play(const QString& appFolder, const QString& name) {
    const QString file = soundFile(appFolder, name);
    if (!file.isEmpty()) PlatformServices::current().playSound(file);
}

void prepare(const QString& appFolder) {
    // Only these two are readied ahead; play accepts other names too.
    for (const QString& name : {QStringLiteral("enter"), QStringLiteral("cross")}) {
        const QString file = soundFile(appFolder, name);
        if (!file.isEmpty()) PlatformServices::current().prepareSound(file);
    }
}

} // namespace korvane::ProjectSounds
