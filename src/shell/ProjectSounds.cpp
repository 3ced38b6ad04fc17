#include "shell/ProjectSounds.h"

#include "core/PathResolver.h"
#include "core/PlatformServices.h"
#include "services/PathText.h"

namespace korvane::ProjectSounds {

void play(const QString& appFolder, const QString& name) {
    const QString path = appFolder + QStringLiteral("data\\") + name + QStringLiteral(".wav");
    if (PathText::FileExists(path))
        PlatformServices::current().playSound(PathResolver::resolve(path));
}

} // namespace korvane::ProjectSounds
