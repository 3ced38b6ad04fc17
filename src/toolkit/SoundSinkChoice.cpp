#include "toolkit/SoundSinkChoice.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvane {

namespace {

constexpr char kRankVariable[] = "GST_PLUGIN_FEATURE_RANK";

// The folder JACK servers of this system put their sockets in: the shared-memory file system.
constexpr char kSharedMemoryFolder[] = "/dev/shm";

void applyRanks(const QByteArray& ours) {
    if (ours.isEmpty()) return;
    qputenv(kRankVariable, SoundSinkChoice::mergedRanks(ours, qgetenv(kRankVariable)));
}

} // namespace

QByteArray SoundSinkChoice::programRanks(bool jackServerRuns) {
    // OpenAL's sink opens a JACK client too (OpenAL tries JACK after its other outputs, which are
    // the ones GStreamer's own sinks have already tried), so it goes with JACK's.
    return jackServerRuns ? QByteArray() : QByteArrayLiteral("jackaudiosink:none,openalsink:none");
}

QByteArray SoundSinkChoice::silentRanks() {
    // No sound server or card is tried, nor the sinks that open JACK clients.
    return QByteArrayLiteral("fakeaudiosink:max,pulsesink:none,alsasink:none,"
                             "pulsedeviceprovider:none,alsadeviceprovider:none,") +
           programRanks(false);
}

QByteArray SoundSinkChoice::mergedRanks(const QByteArray& ours, const QByteArray& users) {
    if (users.trimmed().isEmpty()) return ours;
    if (ours.isEmpty()) return users;
    return ours + ',' + users;
}

void SoundSinkChoice::applyForProgram() {
    const QByteArray named = qgetenv("JACK_DEFAULT_SERVER");
    const QString server =
        named.isEmpty() ? QStringLiteral("default") : QString::fromLocal8Bit(named);
    const bool runs =
        jackServerAnswers(QString::fromLatin1(kSharedMemoryFolder),
                          QString::fromLocal8Bit(qgetenv("JACK_TMPDIR")), server, uint(::getuid()));
    applyRanks(programRanks(runs));
}

void SoundSinkChoice::applySilence() {
    applyRanks(silentRanks());
}

QStringList SoundSinkChoice::jackServerSockets(const QString& folder, const QString& jackTmpFolder,
                                               const QString& serverName, uint userId) {
    // A server name is one file name; another is no server's.
    if (serverName.isEmpty() || serverName.contains(QLatin1Char('/'))) return {};
    const QString user = QString::number(userId);
    const QString tmp = jackTmpFolder.isEmpty() ? folder : jackTmpFolder;
    return {
        // The current server: "jack_<server>_<user>_0", or without the user for a server that
        // every user shares.
        folder + "/jack_" + serverName + "_" + user + "_0",
        folder + "/jack_" + serverName + "_0",
        // The older server: "jack-<user>/<server>/jack_0", in the folder JACK_TMPDIR names.
        tmp + "/jack-" + user + "/" + serverName + "/jack_0",
    };
}

bool SoundSinkChoice::jackServerAnswers(const QString& folder, const QString& jackTmpFolder,
                                        const QString& serverName, uint userId) {
    for (const QString& path : jackServerSockets(folder, jackTmpFolder, serverName, userId))
        if (socketAnswers(path)) return true;
    return false;
}

bool SoundSinkChoice::socketAnswers(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // A listener whose queue is full answers later: it runs all the same.
    const bool answers = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return answers;
}

} // namespace korvane
