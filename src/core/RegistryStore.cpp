/*
 * Emulates a registry in one text file, with answers from MachineRegistryAnswers for what the file
 * does not hold. Calls on a key check its path with parsePath() and take m_mutex; reads then use
 * the cached tree after refresh(), while changes go through modify(), which adds a lock file
 * around reload, change and save. The tree stays in memory between calls and is parsed again when
 * the file's path or signature differs. Names and text values are escaped on the way out and
 * decoded on the way in, so they cannot break the line format.
 */
#include "core/RegistryStore.h"

#include "core/AnsiCodepage.h"

#include "core/MachineRegistryAnswers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutexLocker>
#include <QSaveFile>

#include <array>
#include <map>

#include <sys/stat.h>

namespace korvane {

QString RegistryValue::toText(bool binaryAsText) const {
    switch (type) {
    case RegistryValueType::Text:
        return text;
    case RegistryValueType::DWord:
        return QString::number(number);
    case RegistryValueType::Binary:
        // Without the flag, binary data gives the same empty text as an empty value; callers that
        // care must look at the type.
        return binaryAsText ? AnsiCodepage::decode(bytes) : QString();
    }
    return {};
}

namespace {

constexpr int kRootCount = 7;

// Keys nest at most 512 levels below their root, as in the system registry: deeper paths are
// refused when asked for and passed over when a file holds them, so that nothing walks or frees
// a tree deeper than the stack allows.
constexpr qsizetype kMaxDepth = 512;
// The store holds settings of a few programs: a larger file is not read (and so never written
// over), rather than held in memory whole.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

// The maps are keyed by this form, so lookups ignore case and listings follow folded order; the
// spelling as written is kept in the node or value itself.
QString fold(QStringView name) {
    return name.toString().toCaseFolded();
}

// Identity of the file as it is now: a new file renamed over the old one, or any change of
// size or time, gives another signature. "missing" when there is no file.
QByteArray statSignature(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArrayLiteral("missing");
    // The change time catches an edit whose modification time was set back, and the nanoseconds
    // catch two edits within one second.
    return QByteArray::number(qulonglong(info.st_dev)) + ':' +
           QByteArray::number(qulonglong(info.st_ino)) + ':' +
           QByteArray::number(qlonglong(info.st_size)) + ':' +
           QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(info.st_mtim.tv_nsec)) + ':' +
           QByteArray::number(qlonglong(info.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(info.st_ctim.tv_nsec));
}

// These characters would be misread in the file: "%" starts an escape, "\" separates levels, "="
// ends a name, brackets bound a header, ";" starts a comment and control characters include the
// line ends. A colon needs no escape, since the type before the name ends at the first one.
bool needsEscape(char16_t c) {
    return c < 0x20 || c == 0x7F || c == u'%' || c == u'\\' || c == u'=' || c == u'[' ||
           c == u']' || c == u';';
}

} // namespace

// The parsed file. Roots stand in rootNames() order, so an index into that list is also an index
// here. Parents own their children, and a Node pointer stays valid until that node or one above it
// is erased, or the tree is replaced.
struct RegistryStore::Tree {
    struct Value {
        QString name;
        RegistryValue value;
    };
    struct Node {
        QString name;
        std::map<QString, std::unique_ptr<Node>> children; // by folded name
        std::map<QString, Value> values;                   // by folded name
    };
    std::array<Node, kRootCount> roots;

    Tree() {
        for (int i = 0; i < kRootCount; ++i)
            roots[i].name = RegistryStore::rootNames().at(i);
    }

    // An empty list of parts gives the root itself, so a root is found even in an empty tree. The
    // root index must lie within the array.
    Node* find(int root, const QStringList& parts) {
        Node* node = &roots[root];
        for (const QString& part : parts) {
            const auto it = node->children.find(fold(part));
            if (it == node->children.end()) return nullptr;
            node = it->second.get();
        }
        return node;
    }

    // Finds or creates the key; `created` tells whether any level was new.
    Node* make(int root, const QStringList& parts, bool* created = nullptr) {
        Node* node = &roots[root];
        for (const QString& part : parts) {
            // Indexing inserts an empty slot for an unknown name; it is filled at once, because
            // the other code follows child pointers without a null test.
            std::unique_ptr<Node>& slot = node->children[fold(part)];
            if (!slot) {
                slot = std::make_unique<Node>();
                slot->name = part;
                // Set to true but never to false, so the caller must start it as false.
                if (created != nullptr) *created = true;
            }
            node = slot.get();
        }
        return node;
    }
};

// A path accepted by parsePath(): root and rootName agree, and parts holds the non-empty names
// below the root, or nothing for the root itself.
struct RegistryStore::ParsedPath {
    int root = 0;
    QString rootName;
    QStringList parts;
};

namespace {

using Node = RegistryStore::Tree::Node;

void writeNode(QString& out, const Node& node, const QString& sectionName, bool isRoot) {
    if (!isRoot || !node.values.empty()) {
        // A key that has children but no values gets no header, because make() recreates it from
        // its children's headers. With one value in A\B, only the header for A\B is written; once
        // B is deleted, A is an empty leaf and gets a header of its own, so it is not lost.
        if (!node.values.empty() || node.children.empty()) {
            out += u'[' + sectionName + QStringLiteral("]\n");
            for (const auto& [key, entry] : node.values) {
                const QString name = RegistryStore::encodeName(entry.name);
                switch (entry.value.type) {
                case RegistryValueType::Text:
                    out += QStringLiteral("text:") + name + u'=' +
                           RegistryStore::encodeName(entry.value.text) + u'\n';
                    break;
                case RegistryValueType::DWord:
                    out += QStringLiteral("dword:") + name + u'=' +
                           QString::number(entry.value.number) + u'\n';
                    break;
                case RegistryValueType::Binary:
                    out += QStringLiteral("binary:") + name + u'=' +
                           QString::fromLatin1(entry.value.bytes.toHex()) + u'\n';
                    break;
                }
            }
        }
    }
    // The name is escaped before it joins the path, so each "\" in a header is a real level
    // separator.
    for (const auto& [key, child] : node.children)
        writeNode(out, *child, sectionName + u'\\' + RegistryStore::encodeName(child->name), false);
}

// Roots go out in fixed order and names in folded order, so the same tree gives the same bytes.
QByteArray serialize(const RegistryStore::Tree& tree) {
    QString out = QStringLiteral("; Korvane registry store, format 1\n");
    for (const Node& root : tree.roots)
        writeNode(out, root, root.name, true);
    return out.toUtf8();
}

// Reads leniently: a line that does not fit the format is passed over and the rest still loads.
// What is passed over does not enter the tree, so the next save leaves it out.
void parseInto(RegistryStore::Tree& tree, const QByteArray& bytes) {
    Node* current = nullptr;
    const QString text = QString::fromUtf8(bytes);
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            // Cleared before the header is checked, so that values below a rejected header are
            // skipped and do not land in the key before it.
            current = nullptr;
            if (!line.endsWith(u']')) continue;
            // Splitting comes before decoding, so an escaped backslash (%5C) stays part of a name.
            const QStringList raw = line.mid(1, line.size() - 2).split(u'\\');
            if (raw.size() - 1 > kMaxDepth) continue;
            const QString rootName = RegistryStore::canonicalRootName(raw.front());
            if (rootName.isEmpty()) continue;
            QStringList parts;
            bool good = true;
            for (qsizetype i = 1; i < raw.size(); ++i) {
                const QString part = RegistryStore::decodeName(raw.at(i));
                if (part.isEmpty()) {
                    good = false;
                    break;
                }
                parts.append(part);
            }
            if (!good) continue;
            // A header that occurs again leads to the same node, and its values join those already
            // there.
            current = tree.make(int(RegistryStore::rootNames().indexOf(rootName)), parts);
            continue;
        }
        if (current == nullptr) continue;
        const qsizetype colon = line.indexOf(u':');
        // The search starts after the colon, and an "=" within a name is escaped, so the first one
        // found ends the name: "dword:Size=10" gives the type "dword", the name "Size" and the
        // data "10".
        const qsizetype equals = line.indexOf(u'=', colon + 1);
        if (colon <= 0 || equals < 0) continue;
        const QStringView type = QStringView(line).left(colon);
        const QString name =
            RegistryStore::decodeName(QStringView(line).mid(colon + 1, equals - colon - 1));
        const QStringView data = QStringView(line).mid(equals + 1);
        RegistryValue value;
        if (type == u"text") {
            value = RegistryValue::fromText(RegistryStore::decodeName(data));
        } else if (type == u"dword") {
            bool ok = false;
            const qlonglong number = data.toLongLong(&ok);
            // Both the signed and the unsigned spelling of 32 bits are accepted: 4294967295 and -1
            // each become -1.
            if (!ok || number < -2147483648LL || number > 4294967295LL) continue;
            value = RegistryValue::fromDWord(int32_t(uint32_t(number & 0xFFFFFFFFLL)));
        } else if (type == u"binary") {
            const QByteArray hex = data.toLatin1();
            // Two digits make a byte, so an odd count means the data is incomplete.
            if (hex.size() % 2 != 0) continue;
            value = RegistryValue::fromBinary(QByteArray::fromHex(hex));
        } else {
            continue;
        }
        // A later line for the same name replaces the earlier one, spelling included.
        current->values[fold(name)] = RegistryStore::Tree::Value{name, value};
    }
}

} // namespace

RegistryStore::RegistryStore() = default;

// Ties the store to one file; the default constructor leaves m_fixedPath empty, and the path then
// follows the environment.
RegistryStore::RegistryStore(const QString& filePath) : m_fixedPath(filePath) {}

RegistryStore::~RegistryStore() = default;

RegistryStore& RegistryStore::shared() {
    static RegistryStore store;
    return store;
}

QString RegistryStore::defaultFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path is treated like an unset one, so the store's place does not depend on the
    // current folder.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/korvane/registry.ini"));
}

// Worked out at each call, so a changed environment leads to another file, which refresh() notices
// by comparing with m_loadedPath.
QString RegistryStore::filePath() const {
    return m_fixedPath ? *m_fixedPath : defaultFilePath();
}

// The order decides the index of each root in Tree::roots, and the number of names must equal
// kRootCount.
const QStringList& RegistryStore::rootNames() {
    static const QStringList names = {
        QStringLiteral("HKEY_CLASSES_ROOT"),     QStringLiteral("HKEY_CURRENT_USER"),
        QStringLiteral("HKEY_LOCAL_MACHINE"),    QStringLiteral("HKEY_USERS"),
        QStringLiteral("HKEY_PERFORMANCE_DATA"), QStringLiteral("HKEY_CURRENT_CONFIG"),
        QStringLiteral("HKEY_DYN_DATA"),
    };
    return names;
}

// Only the full names match; an abbreviation gives an empty text, which callers take as an unknown
// root.
QString RegistryStore::canonicalRootName(QStringView name) {
    for (const QString& root : rootNames()) {
        if (name.compare(root, Qt::CaseInsensitive) == 0) return root;
    }
    return {};
}

// "a=b" becomes "a%3Db". Two digits are enough because the escaped characters lie below 0x80;
// letters beyond that stay as they are and are saved as UTF-8.
QString RegistryStore::encodeName(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (needsEscape(u)) {
            out += u'%';
            out += QString::number(u, 16).toUpper().rightJustified(2, u'0');
        } else {
            out += c;
        }
    }
    return out;
}

// Undoes encodeName(): "100%25" gives "100%". Going through UTF-8 lets escapes stand beside
// unescaped letters outside ASCII.
QString RegistryStore::decodeName(QStringView text) {
    if (!text.contains(u'%')) return text.toString();
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

std::optional<RegistryStore::ParsedPath> RegistryStore::parsePath(QStringView keyPath, int* error) {
    // Even an empty path splits into one empty part, so front() exists, and the root check then
    // refuses it.
    const QList<QStringView> raw = keyPath.split(u'\\');
    ParsedPath parsed;
    parsed.rootName = canonicalRootName(raw.front());
    if (parsed.rootName.isEmpty()) {
        *error = RegistryError::InvalidHandle;
        return std::nullopt;
    }
    parsed.root = int(rootNames().indexOf(parsed.rootName));
    if (raw.size() - 1 > kMaxDepth) {
        *error = RegistryError::BadPathname;
        return std::nullopt;
    }
    for (qsizetype i = 1; i < raw.size(); ++i) {
        // A doubled or trailing backslash leaves an empty part: "HKEY_USERS\" splits into the root
        // and an empty name.
        if (raw.at(i).isEmpty()) {
            *error = RegistryError::BadPathname;
            return std::nullopt;
        }
        parsed.parts.append(raw.at(i).toString());
    }
    *error = RegistryError::Success;
    return parsed;
}

// Call with m_mutex held. On return m_tree exists even if the load failed, in which case it holds
// just the empty roots; callers rely on this when they use it without a null test.
int RegistryStore::refresh() const {
    const QString path = filePath();
    // Taken before the file is read: if the file changes in between, the stored signature is out
    // of date and the next call reads again. Taken afterwards, it could mark old contents as
    // current.
    const QByteArray signature = statSignature(path);
    // A failed load is remembered as well, and its error is given again until the path or
    // signature changes.
    if (m_tree && path == m_loadedPath && signature == m_signature) return m_loadError;

    m_tree = std::make_unique<Tree>();
    m_loadedPath = path;
    m_signature = signature;
    m_loadError = RegistryError::Success;
    if (signature == "missing") return m_loadError;
    QFile file(path);
    if (file.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) {
        m_loadError = RegistryError::AccessDenied;
        return m_loadError;
    }
    parseInto(*m_tree, file.readAll());
    return m_loadError;
}

// Call with m_mutex held. The callback receives the tree and a flag to set once it has altered
// something. An error or an unset flag ends the call without saving, so the callback must leave
// the tree as it was in those cases, or the cache would differ from the file.
template <typename Change> int RegistryStore::modify(Change change) {
    const QString path = filePath();
    // The folder has to exist before the lock file can be created in it.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return RegistryError::CantWrite;
    QLockFile lock(path + QStringLiteral(".lock"));
    // The mutex holds off threads using this object, the lock file other processes; waiting ends
    // after five seconds.
    if (!lock.tryLock(5000)) return RegistryError::CantWrite;

    // Done under the lock, so that a save just finished by another process is loaded before this
    // change goes on top of it. A file that could not be loaded ends the call here and is not
    // replaced by an almost empty tree.
    if (const int error = refresh(); error != RegistryError::Success) return error;
    bool changed = false;
    const int error = change(*m_tree, changed);
    if (error != RegistryError::Success || !changed) return error;

    // Asked before saving, since commit() creates the file. A new file is limited to its owner,
    // while an existing one keeps its permissions.
    const bool existed = QFileInfo::exists(path);
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved && !existed) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (saved) saved = file.write(serialize(*m_tree)) >= 0;
    // The finished file is renamed over the old one, so readers, which do not take the lock file,
    // see either the old contents or the new ones whole.
    if (saved) saved = file.commit();
    if (!saved) {
        // The cached tree holds a change the file does not: read the file again next time.
        m_tree.reset();
        return RegistryError::CantWrite;
    }
    // Records this save as the loaded state; otherwise the next refresh() would parse what the
    // tree already holds.
    m_signature = statSignature(path);
    return RegistryError::Success;
}

int RegistryStore::openKey(QStringView keyPath) const {
    int error = 0;
    const auto parsed = parsePath(keyPath, &error);
    if (!parsed) return error;
    QMutexLocker locker(&m_mutex);
    const int loadError = refresh();
    if (m_tree->find(parsed->root, parsed->parts) != nullptr) return RegistryError::Success;
    if (parsed->parts.isEmpty() ||
        MachineRegistryAnswers::keyExists(parsed->rootName, parsed->parts))
        return RegistryError::Success;
    // The load error matters only once neither the tree nor the platform's answers know the key,
    // because the unread file might have held it.
    return loadError != RegistryError::Success ? loadError : int(RegistryError::NotFound);
}

int RegistryStore::createKey(QStringView keyPath) {
    int error = 0;
    const auto parsed = parsePath(keyPath, &error);
    if (!parsed) return error;
    QMutexLocker locker(&m_mutex);
    return modify([&](Tree& tree, bool& changed) {
        // For a key already stored the flag stays false, so the call succeeds without writing the
        // file.
        tree.make(parsed->root, parsed->parts, &changed);
        return int(RegistryError::Success);
    });
}

int RegistryStore::deleteKey(QStringView keyPath) {
    int error = 0;
    const auto parsed = parsePath(keyPath, &error);
    if (!parsed) return error;
    // Roots are fixed members of the tree and have no parent to be erased from.
    if (parsed->parts.isEmpty()) return RegistryError::AccessDenied;
    QMutexLocker locker(&m_mutex);
    return modify([&](Tree& tree, bool& changed) {
        Node* node = tree.find(parsed->root, parsed->parts);
        if (node == nullptr) {
            // A key known only from the platform's answers has no node to remove, so it is refused
            // and not reported as missing.
            return MachineRegistryAnswers::keyExists(parsed->rootName, parsed->parts)
                       ? int(RegistryError::AccessDenied)
                       : int(RegistryError::NotFound);
        }
        // Only a key without subkeys can go; its values are removed with it.
        if (!node->children.empty()) return int(RegistryError::AccessDenied);
        // The parent exists because its child was just found; for a key one level down it is the
        // root. Erasing the child frees the node, so it must not be used afterwards.
        Node* parent = tree.find(parsed->root, parsed->parts.mid(0, parsed->parts.size() - 1));
        parent->children.erase(fold(parsed->parts.back()));
        changed = true;
        return int(RegistryError::Success);
    });
}

// A stored value takes precedence over the platform's answer for the same name, and that answer is
// still asked for when the file could not be read.
RegistryStore::Read RegistryStore::queryValue(QStringView keyPath, QStringView valueName) const {
    Read read;
    const auto parsed = parsePath(keyPath, &read.error);
    if (!parsed) return read;
    QMutexLocker locker(&m_mutex);
    const int loadError = refresh();
    bool keyFound = false;
    if (Node* node = m_tree->find(parsed->root, parsed->parts)) {
        keyFound = true;
        const auto it = node->values.find(fold(valueName));
        if (it != node->values.end()) {
            read.value = it->second.value;
            read.error = RegistryError::Success;
            return read;
        }
    }
    if (auto answer = MachineRegistryAnswers::value(parsed->rootName, parsed->parts, valueName)) {
        read.value = *answer;
        read.error = RegistryError::Success;
        return read;
    }
    read.error = (!keyFound && loadError != RegistryError::Success) ? loadError
                                                                    : int(RegistryError::NotFound);
    return read;
}

int RegistryStore::setValue(QStringView keyPath, QStringView valueName,
                            const RegistryValue& value) {
    int error = 0;
    const auto parsed = parsePath(keyPath, &error);
    if (!parsed) return error;
    QMutexLocker locker(&m_mutex);
    return modify([&](Tree& tree, bool& changed) {
        Node* node = tree.find(parsed->root, parsed->parts);
        if (node == nullptr) {
            // A key the platform answers for exists for writing too; it enters the file now.
            if (!MachineRegistryAnswers::keyExists(parsed->rootName, parsed->parts))
                return int(RegistryError::NotFound);
            node = tree.make(parsed->root, parsed->parts);
        }
        // A value written again keeps the spelling of its name, as a key does.
        const QString key = fold(valueName);
        auto it = node->values.find(key);
        if (it == node->values.end())
            it = node->values.emplace(key, Tree::Value{valueName.toString(), value}).first;
        else
            it->second.value = value;
        // Set even when the value is the same as before, so each successful call writes the file.
        changed = true;
        return int(RegistryError::Success);
    });
}

int RegistryStore::deleteValue(QStringView keyPath, QStringView valueName) {
    int error = 0;
    const auto parsed = parsePath(keyPath, &error);
    if (!parsed) return error;
    QMutexLocker locker(&m_mutex);
    return modify([&](Tree& tree, bool& changed) {
        if (Node* node = tree.find(parsed->root, parsed->parts)) {
            // Only the stored value goes: the key stays even when this was its last value, and a
            // platform answer of the same name becomes visible again.
            if (node->values.erase(fold(valueName)) > 0) {
                changed = true;
                return int(RegistryError::Success);
            }
        }
        // The platform's answers cannot be deleted.
        if (MachineRegistryAnswers::value(parsed->rootName, parsed->parts, valueName))
            return int(RegistryError::AccessDenied);
        return int(RegistryError::NotFound);
    });
}

QStringList RegistryStore::subKeyNames(QStringView keyPath) const {
    return namesUnder(keyPath, false);
}

QStringList RegistryStore::valueNames(QStringView keyPath) const {
    return namesUnder(keyPath, true);
}

// Lists what the tree holds, in folded order and with the stored spelling; names known only from
// the platform's answers are not included. A bad path, a missing key and an unreadable file each
// give an empty list.
QStringList RegistryStore::namesUnder(QStringView keyPath, bool valueNames) const {
    int error = 0;
    const auto parsed = parsePath(keyPath, &error);
    if (!parsed) return {};
    QMutexLocker locker(&m_mutex);
    refresh();
    QStringList names;
    const Node* node = m_tree->find(parsed->root, parsed->parts);
    if (node == nullptr) return names;
    if (valueNames) {
        for (const auto& [key, entry] : node->values)
            names.append(entry.name);
    } else {
        for (const auto& [key, child] : node->children)
            names.append(child->name);
    }
    return names;
}

} // namespace korvane
