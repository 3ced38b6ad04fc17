#include "toolkit/SoundSystem.h"

#include "toolkit/SoundSinkChoice.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMediaDevices>
#include <QStringList>

namespace korvane {

const char* const SoundSystem::kModuleFileName = "libkorvane_sound.so";

namespace {

struct SoundState {
    QStringList folders;
    bool prepared = false;
    bool relays = false;
};

SoundState& state() {
    static SoundState s;
    return s;
}

using PrepareFunction = int (*)();

bool openModule() {
    QStringList folders{QCoreApplication::applicationDirPath()};
    folders += state().folders;
    for (const QString& folder : folders) {
        const QString path =
            QDir(folder).filePath(QString::fromLatin1(SoundSystem::kModuleFileName));
        if (!QFileInfo(path).isFile()) continue;
        // Kept open for the run: GStreamer holds the relay's type.
        auto* library = new QLibrary(path);
        library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        const auto prepare =
            reinterpret_cast<PrepareFunction>(library->resolve("korvane_sound_prepare"));
        if (prepare == nullptr) {
            qWarning("Sound: %s cannot be opened: %s", qPrintable(path),
                     qPrintable(library->errorString()));
            delete library;
            continue;
        }
        return prepare() != 0;
    }
    return false;
}

// Qt's own list of sound devices talks to a PulseAudio server on the thread that first asks for
// it, and waits for the answer without bound. The players never use that list (their automatic
// sink chooses), so it is made once here against a server address that cannot answer, which
// gives an empty list at once; the user's address is put back for the sound outputs.
void makeDeviceListWithoutServer() {
    constexpr char kServer[] = "PULSE_SERVER";
    const bool had = qEnvironmentVariableIsSet(kServer);
    const QByteArray users = qgetenv(kServer);
    qputenv(kServer, "unix:/nonexistent/korvane-no-server");
    QMediaDevices::audioOutputs();
    if (had)
        qputenv(kServer, users);
    else
        qunsetenv(kServer);
}

} // namespace

bool SoundSystem::prepare() {
    SoundState& s = state();
    if (s.prepared) return s.relays;
    s.prepared = true;
    s.relays = openModule();
    if (!s.relays) {
        qWarning("Sound: %s is missing or cannot be opened; players play without sound",
                 kModuleFileName);
        SoundSinkChoice::applySilence();
    }
    makeDeviceListWithoutServer();
    return s.relays;
}

QAudioOutput* SoundSystem::makeOutput(QObject* parent) {
    prepare();
    // Made without asking for the default device: the relay sink is the device.
    return new QAudioOutput(QAudioDevice(), parent);
}

void SoundSystem::addSearchFolder(const QString& folder) {
    state().folders.append(folder);
}

} // namespace korvane
