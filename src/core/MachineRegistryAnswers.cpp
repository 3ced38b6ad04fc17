/*
 * Answers registry reads from what the Linux system offers: os-release, cpuinfo, the account
 * database, the standard folders and the MIME database. Both keyExists and value choose by root
 * name first and then match the sub-key; keyExists accepts the parents of the fixed keys too,
 * while value needs the full key. The helpers compare keys and read or parse the sources. File
 * contents and account names are not kept between calls, so each request reads them afresh.
 */
#include "core/MachineRegistryAnswers.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace korvane {

namespace {

const QString kLocalMachine = QStringLiteral("HKEY_LOCAL_MACHINE");
const QString kCurrentUser = QStringLiteral("HKEY_CURRENT_USER");
const QString kClassesRoot = QStringLiteral("HKEY_CLASSES_ROOT");

const QStringList& versionKey() {
    static const QStringList key = {QStringLiteral("SOFTWARE"), QStringLiteral("Microsoft"),
                                    QStringLiteral("Windows NT"), QStringLiteral("CurrentVersion")};
    return key;
}

const QStringList& processorKey() {
    static const QStringList key = {QStringLiteral("HARDWARE"), QStringLiteral("DESCRIPTION"),
                                    QStringLiteral("System"), QStringLiteral("CentralProcessor"),
                                    QStringLiteral("0")};
    return key;
}

const QStringList& shellFoldersKey() {
    static const QStringList key = {QStringLiteral("Software"), QStringLiteral("Microsoft"),
                                    QStringLiteral("Windows"),  QStringLiteral("CurrentVersion"),
                                    QStringLiteral("Explorer"), QStringLiteral("Shell Folders")};
    return key;
}

bool same(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool samePath(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!same(a.at(i), b.at(i))) return false;
    }
    return true;
}

// An empty prefix matches every path, so an empty sub-key, the root itself, exists under the two
// roots that have fixed keys.
bool isPrefixOf(const QStringList& prefix, const QStringList& path) {
    if (prefix.size() > path.size()) return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (!same(prefix.at(i), path.at(i))) return false;
    }
    return true;
}

// A file that cannot be opened gives empty bytes, which the parsers turn into their fallbacks. The
// read asks for up to 1 MiB instead of the file's size, because files under /proc report a size of
// 0.
QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(1 << 20);
}

QString withoutTrailingSeparator(QString path) {
    // A lone "/" stays, since chopping it would leave an empty text, which counts as no folder.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// Only composes the path: the folder need not exist. An empty result means that the platform names
// no such location, and then nothing is joined to it, which would otherwise give a relative path.
QString location(QStandardPaths::StandardLocation where, const QString& below = {}) {
    QString path = QStandardPaths::writableLocation(where);
    if (path.isEmpty()) return {};
    if (!below.isEmpty()) path = QDir(path).filePath(below);
    return withoutTrailingSeparator(QDir::cleanPath(path));
}

// The MIME type of a file extension such as ".txt", or an invalid type when the database knows
// none (the generic "application/octet-stream" counts as none).
QMimeType mimeTypeOfExtension(QStringView extension) {
    if (extension.size() < 2 || !extension.startsWith(u'.')) return {};
    static const QMimeDatabase database;
    // The database matches file names, not bare extensions, so a name is made up around the
    // extension: ".txt" is asked as "file.txt".
    const QList<QMimeType> types =
        database.mimeTypesForFileName(QStringLiteral("file") + extension.toString());
    for (const QMimeType& type : types) {
        if (type.isValid() && !type.isDefault()) return type;
    }
    return {};
}

// Takes a class name only when it is the name of a MIME type, told from an extension by its "/"
// and the lack of a leading ".": "text/plain" is looked up, ".txt" and "txtfile" are not.
QMimeType mimeTypeOfClass(QStringView className) {
    if (className.isEmpty() || className.startsWith(u'.') || !className.contains(u'/')) return {};
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForName(className.toString());
    return type.isValid() && !type.isDefault() ? type : QMimeType();
}

QString unquoteOsReleaseValue(QString value) {
    value = value.trimmed();
    // The size test keeps a single quote character from serving as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        const QChar quote = value.front();
        const QString inner = value.mid(1, value.size() - 2);
        if (quote == u'\'') return inner;
        QString out;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            // Inside double quotes a backslash is dropped and the character after it kept,
            // whatever it is: a\"b becomes a"b. A backslash at the very end has nothing to escape
            // and stays.
            if (inner.at(i) == u'\\' && i + 1 < inner.size()) ++i;
            out.append(inner.at(i));
        }
        return out;
    }
    return value;
}

} // namespace

QString MachineRegistryAnswers::productNameFrom(const QByteArray& osRelease) {
    QString pretty;
    QString name;
    const QList<QByteArray> lines = osRelease.split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'#')) continue;
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without "=" (-1) and lines with nothing before it (0).
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unquoteOsReleaseValue(line.mid(eq + 1));
        // A later line replaces an earlier one with the same key, as repeated shell assignments
        // do.
        if (key == u"PRETTY_NAME")
            pretty = value;
        else if (key == u"NAME")
            name = value;
    }
    // An empty PRETTY_NAME counts as absent, so the result falls back to NAME and then to "Linux",
    // and is never empty.
    if (!pretty.isEmpty()) return pretty;
    if (!name.isEmpty()) return name;
    return QStringLiteral("Linux");
}

QString MachineRegistryAnswers::processorNameFrom(const QByteArray& cpuinfo) {
    // x86 names the processor "model name"; other architectures use other fields.
    static const char* const fields[] = {"model name", "Processor", "cpu model", "cpu"};
    const QList<QByteArray> lines = cpuinfo.split('\n');
    // The order of the fields outranks the order of the lines: the whole text is searched for
    // "model name" before "Processor" is tried. With several processors listed, the first
    // non-empty value is taken.
    for (const char* field : fields) {
        for (const QByteArray& raw : lines) {
            const qsizetype colon = raw.indexOf(':');
            if (colon <= 0) continue;
            // The field name is padded before the colon, so it is trimmed and then compared whole:
            // "cpu" does not match a line such as "cpu MHz".
            if (raw.left(colon).trimmed() != field) continue;
            const QString value = QString::fromUtf8(raw.mid(colon + 1)).simplified();
            if (!value.isEmpty()) return value;
        }
    }
    // Without a usable field the answer is the architecture's name, such as "x86_64".
    return QSysInfo::currentCpuArchitecture();
}

QString MachineRegistryAnswers::accountName() {
    // The account entry of the effective user comes before the environment, whose variables can be
    // unset or changed. The entry lies in storage that a later look-up may overwrite, so the name
    // is copied out at once.
    if (const passwd* entry = ::getpwuid(::geteuid());
        entry != nullptr && entry->pw_name != nullptr)
        return QString::fromLocal8Bit(entry->pw_name);
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
    return name;
}

QString MachineRegistryAnswers::shellFolder(QStringView valueName) {
    using SP = QStandardPaths;
    struct Entry {
        const char16_t* name;
        SP::StandardLocation where;
        // A folder joined below the location, or empty for the location itself: "Startup" is
        // "autostart" in the configuration folder.
        const char16_t* below;
    };
    // Folders Linux lacks (Administrative Tools, Cookies, Favorites, History, NetHood, PrintHood,
    // Recent, SendTo) are not listed: they have no value.
    static const Entry table[] = {
        {u"Desktop", SP::DesktopLocation, u""},
        {u"Personal", SP::DocumentsLocation, u""},
        {u"My Pictures", SP::PicturesLocation, u""},
        {u"My Music", SP::MusicLocation, u""},
        {u"My Video", SP::MoviesLocation, u""},
        {u"AppData", SP::GenericConfigLocation, u""},
        {u"Local AppData", SP::GenericDataLocation, u""},
        {u"Fonts", SP::GenericDataLocation, u"fonts"},
        {u"Templates", SP::TemplatesLocation, u""},
        {u"{374DE290-123F-4565-9164-39C4925E467B}", SP::DownloadLocation, u""},
        {u"Cache", SP::GenericCacheLocation, u""},
        {u"Programs", SP::ApplicationsLocation, u""},
        {u"Start Menu", SP::ApplicationsLocation, u""},
        {u"Startup", SP::GenericConfigLocation, u"autostart"},
    };
    for (const Entry& entry : table) {
        // Names match without regard to case, and a name outside the table ends in an empty text,
        // which value reports as no value.
        if (same(valueName, QStringView(entry.name)))
            return location(entry.where, QString::fromUtf16(entry.below));
    }
    return {};
}

bool MachineRegistryAnswers::keyExists(const QString& rootName, const QStringList& subKey) {
    if (rootName == kLocalMachine)
        return isPrefixOf(subKey, versionKey()) || isPrefixOf(subKey, processorKey());
    if (rootName == kCurrentUser) return isPrefixOf(subKey, shellFoldersKey());
    // Only a sub-key of exactly one part can exist here: neither the root itself nor anything
    // below an extension or a type is answered.
    if (rootName == kClassesRoot && subKey.size() == 1) {
        return mimeTypeOfExtension(subKey.front()).isValid() ||
               mimeTypeOfClass(subKey.front()).isValid();
    }
    return false;
}

std::optional<RegistryValue> MachineRegistryAnswers::value(const QString& rootName,
                                                           const QStringList& subKey,
                                                           QStringView valueName) {
    // Turns an empty text into no value, so a reader sees a missing value and not an empty one.
    auto text = [](const QString& t) -> std::optional<RegistryValue> {
        if (t.isEmpty()) return std::nullopt;
        return RegistryValue::fromText(t);
    };

    if (rootName == kLocalMachine) {
        if (samePath(subKey, versionKey())) {
            if (same(valueName, u"CurrentVersion"))
                return RegistryValue::fromText(QStringLiteral("6.3"));
            if (same(valueName, u"ProductName")) {
                // The file in /etc takes precedence; the one in /usr/lib is read when the first is
                // missing, unreadable or empty.
                QByteArray osRelease = readSmallFile(QStringLiteral("/etc/os-release"));
                if (osRelease.isEmpty())
                    osRelease = readSmallFile(QStringLiteral("/usr/lib/os-release"));
                return text(productNameFrom(osRelease));
            }
            if (same(valueName, u"RegisteredOwner")) return text(accountName());
            return std::nullopt;
        }
        if (samePath(subKey, processorKey()) && same(valueName, u"ProcessorNameString"))
            return text(processorNameFrom(readSmallFile(QStringLiteral("/proc/cpuinfo"))));
        return std::nullopt;
    }

    if (rootName == kCurrentUser) {
        if (samePath(subKey, shellFoldersKey())) return text(shellFolder(valueName));
        return std::nullopt;
    }

    if (rootName == kClassesRoot && subKey.size() == 1) {
        // An extension leads on to a class: the default value of ".txt" is "text/plain", and the
        // key of that name, answered by the branch below, has the type's description as its
        // default value. An empty value name asks for the default value.
        if (const QMimeType type = mimeTypeOfExtension(subKey.front()); type.isValid()) {
            if (valueName.isEmpty()) return text(type.name());
            if (same(valueName, u"Content Type")) return text(type.name());
            return std::nullopt;
        }
        if (const QMimeType type = mimeTypeOfClass(subKey.front()); type.isValid()) {
            if (valueName.isEmpty()) return text(type.comment());
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace korvane
