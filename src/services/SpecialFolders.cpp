#include "services/SpecialFolders.h"

#include "services/RegistryPathReader.h"

#include <QDir>
#include <QProcessEnvironment>

namespace korvane {

namespace {

// An environment variable looked up without regard to case, since projects name "tmp" and "temp"
// in any spelling. Several spellings may be set at once: the exact spelling wins, then the upper
// case one, then any other, the first that is not empty.
QString environmentValue(const QString& name) {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QStringList candidates = {name, name.toUpper()};
    const QStringList keys = environment.keys();
    for (const QString& key : keys) {
        if (key.compare(name, Qt::CaseInsensitive) == 0 && !candidates.contains(key))
            candidates.append(key);
    }
    for (const QString& key : candidates) {
        const QString value = environment.value(key);
        if (!value.isEmpty()) return value;
    }
    return {};
}

// True when a variable of one of the names is set at all, in any spelling, even to "".
bool environmentHasEither(const QStringList& names) {
    const QStringList keys = QProcessEnvironment::systemEnvironment().keys();
    for (const QString& key : keys) {
        for (const QString& name : names) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

} // namespace

const QString& SpecialFolders::shellFoldersKey() {
    static const QString key = QStringLiteral(
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    return key;
}

QString SpecialFolders::shellFolder(const QString& valueName) {
    return RegistryPathReader::RegReadValue(shellFoldersKey() + u'\\' + valueName);
}

QString SpecialFolders::AddTools() const {
    return shellFolder(QStringLiteral("Administrative Tools"));
}
QString SpecialFolders::AppData() const {
    return shellFolder(QStringLiteral("AppData"));
}
QString SpecialFolders::Cache() const {
    return shellFolder(QStringLiteral("Cache"));
}
QString SpecialFolders::Cookies() const {
    return shellFolder(QStringLiteral("Cookies"));
}
QString SpecialFolders::Desktop() const {
    return shellFolder(QStringLiteral("Desktop"));
}
QString SpecialFolders::Favorites() const {
    return shellFolder(QStringLiteral("Favorites"));
}
QString SpecialFolders::Fonts() const {
    return shellFolder(QStringLiteral("Fonts"));
}
QString SpecialFolders::History() const {
    return shellFolder(QStringLiteral("History"));
}
QString SpecialFolders::LocalAppData() const {
    return shellFolder(QStringLiteral("Local AppData"));
}
QString SpecialFolders::MyPictures() const {
    return shellFolder(QStringLiteral("My Pictures"));
}
QString SpecialFolders::NetHood() const {
    return shellFolder(QStringLiteral("NetHood"));
}
QString SpecialFolders::Personal() const {
    return shellFolder(QStringLiteral("Personal"));
}
QString SpecialFolders::PrintHood() const {
    return shellFolder(QStringLiteral("PrintHood"));
}
QString SpecialFolders::download() const {
    return shellFolder(QStringLiteral("{374DE290-123F-4565-9164-39C4925E467B}"));
}
QString SpecialFolders::Programs() const {
    return shellFolder(QStringLiteral("Programs"));
}
QString SpecialFolders::Recent() const {
    return shellFolder(QStringLiteral("Recent"));
}
QString SpecialFolders::SendTo() const {
    return shellFolder(QStringLiteral("SendTo"));
}
QString SpecialFolders::StartMenu() const {
    return shellFolder(QStringLiteral("Start Menu"));
}
QString SpecialFolders::Startup() const {
    return shellFolder(QStringLiteral("Startup"));
}
QString SpecialFolders::Templates() const {
    return shellFolder(QStringLiteral("Templates"));
}

QString SpecialFolders::Temp() const {
    const QString tmp = environmentValue(QStringLiteral("tmp"));
    if (!tmp.isEmpty()) return tmp;
    const QString temp = environmentValue(QStringLiteral("temp"));
    if (!temp.isEmpty() || environmentHasEither({QStringLiteral("tmp"), QStringLiteral("temp")}))
        return temp;
    // A Linux session usually sets neither, and then the system's temporary folder is what the
    // user means by [Temp].
    return QDir::tempPath();
}

} // namespace korvane
