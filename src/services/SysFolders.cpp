#include "services/SysFolders.h"

#include "services/RegEdit.h"

#include <QDir>
#include <QProcessEnvironment>

namespace korvane {

namespace {

// An environment variable looked up as Windows does, without regard to case. Windows has one
// variable of a name; here several spellings may be set: the exact spelling wins, then the upper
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

const QString& SysFolders::shellFoldersKey() {
    static const QString key = QStringLiteral(
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    return key;
}

QString SysFolders::shellFolder(const QString& valueName) {
    return RegEdit::RegReadValue(shellFoldersKey() + u'\\' + valueName);
}

QString SysFolders::AddTools() const {
    return shellFolder(QStringLiteral("Administrative Tools"));
}
QString SysFolders::AppData() const {
    return shellFolder(QStringLiteral("AppData"));
}
QString SysFolders::Cache() const {
    return shellFolder(QStringLiteral("Cache"));
}
QString SysFolders::Cookies() const {
    return shellFolder(QStringLiteral("Cookies"));
}
QString SysFolders::Desktop() const {
    return shellFolder(QStringLiteral("Desktop"));
}
QString SysFolders::Favorites() const {
    return shellFolder(QStringLiteral("Favorites"));
}
QString SysFolders::Fonts() const {
    return shellFolder(QStringLiteral("Fonts"));
}
QString SysFolders::History() const {
    return shellFolder(QStringLiteral("History"));
}
QString SysFolders::LocalAppData() const {
    return shellFolder(QStringLiteral("Local AppData"));
}
QString SysFolders::MyPictures() const {
    return shellFolder(QStringLiteral("My Pictures"));
}
QString SysFolders::NetHood() const {
    return shellFolder(QStringLiteral("NetHood"));
}
QString SysFolders::Personal() const {
    return shellFolder(QStringLiteral("Personal"));
}
QString SysFolders::PrintHood() const {
    return shellFolder(QStringLiteral("PrintHood"));
}
QString SysFolders::download() const {
    return shellFolder(QStringLiteral("{374DE290-123F-4565-9164-39C4925E467B}"));
}
QString SysFolders::Programs() const {
    return shellFolder(QStringLiteral("Programs"));
}
QString SysFolders::Recent() const {
    return shellFolder(QStringLiteral("Recent"));
}
QString SysFolders::SendTo() const {
    return shellFolder(QStringLiteral("SendTo"));
}
QString SysFolders::StartMenu() const {
    return shellFolder(QStringLiteral("Start Menu"));
}
QString SysFolders::Startup() const {
    return shellFolder(QStringLiteral("Startup"));
}
QString SysFolders::Templates() const {
    return shellFolder(QStringLiteral("Templates"));
}

QString SysFolders::Temp() const {
    const QString tmp = environmentValue(QStringLiteral("tmp"));
    if (!tmp.isEmpty()) return tmp;
    const QString temp = environmentValue(QStringLiteral("temp"));
    if (!temp.isEmpty() || environmentHasEither({QStringLiteral("tmp"), QStringLiteral("temp")}))
        return temp;
    // Windows always sets these; a Linux session usually sets neither, and then the system's
    // temporary folder is what the user means by [Temp].
    return QDir::tempPath();
}

} // namespace korvane
