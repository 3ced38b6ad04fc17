/*
 * Gives the project registry access by full key path: each call parses the path into root and sub
 * key, works on the RegistryStore and turns error codes into results and optional message boxes.
 * Text values of the Run key are also tied to autostart entries through LogOnStart. Methods that
 * change such a value find out its old state before touching the store and adjust the entry only
 * after the store reports success. Reads first drop a Run value whose entry has disappeared.
 */
#include "services/RegistryFunctions.h"

#include "core/AnsiCodepage.h"
#include "core/Conversions.h"
#include "core/PlatformServices.h"
#include "core/RegistryStore.h"
#include "services/LogOnStart.h"

namespace korvane {

namespace {

// Gives the value as raw bytes; a text is encoded in the ANSI code page.
QByteArray asBytes(const RegistryValue& value) {
    switch (value.type) {
    case RegistryValueType::Text:
        return AnsiCodepage::encode(value.text);
    case RegistryValueType::DWord: {
        // The unsigned copy is written lowest byte first: 258 becomes 02 01 00 00, and -2 becomes
        // FE FF FF FF.
        const auto n = uint32_t(value.number);
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char((n >> (8 * i)) & 0xFF);
        return bytes;
    }
    case RegistryValueType::Binary:
        return value.bytes;
    }
    return {};
}

// Returned in place of a value when a read fails, so callers cannot tell it from a stored text
// "Error".
const QString kError = QStringLiteral("Error");

} // namespace

RegistryFunctions::RegistryFunctions() : m_store(RegistryStore::shared()) {}

RegistryFunctions::RegistryFunctions(RegistryStore& store) : m_store(store) {}

QString RegistryFunctions::KeyPath::storePath() const {
    return subKey.isEmpty() ? rootName : rootName + u'\\' + subKey;
}

// The result is the position in RegistryStore::rootNames(), or -1 for an unknown root. The
// comparison is exact, so letter case matters here.
int RegistryFunctions::RootKeyFromName(QStringView name) {
    const QStringList& roots = RegistryStore::rootNames();
    for (qsizetype i = 0; i < roots.size(); ++i) {
        if (name == roots.at(i)) return int(i);
    }
    return -1;
}

// Fails in two ways: a wrong prefix or a trailing "\" shows a message, even when error messages
// are switched off, while an unknown root such as "HKEY_OTHER" fails silently. Callers return at
// once on an empty result and add no message of their own.
std::optional<RegistryFunctions::KeyPath>
RegistryFunctions::ParseKeyPath(const QString& path) const {
    if (!path.startsWith(QStringLiteral("HKEY_")) || path.endsWith(u'\\')) {
        PlatformServices& services = PlatformServices::current();
        services.messageBox(QStringLiteral("Incorrect Format: ") + u'\n' + u'\n' + path,
                            MsgBox::OkOnly, services.applicationTitle());
        return std::nullopt;
    }
    const qsizetype separator = path.indexOf(u'\\');
    KeyPath parsed;
    // "HKEY_CURRENT_USER\Software\App" splits at the first "\" into "HKEY_CURRENT_USER" and
    // "Software\App". A root name alone is valid and leaves subKey empty, which storePath() then
    // joins without a separator.
    parsed.rootName = separator < 0 ? path : path.left(separator);
    parsed.subKey = separator < 0 ? QString() : path.mid(separator + 1);
    if (RootKeyFromName(parsed.rootName) < 0) return std::nullopt;
    return parsed;
}

QString RegistryFunctions::RegistryErrorText(int code) {
    switch (code) {
    case 2:
    case 1010:
        return QStringLiteral("Bad Key Name");
    case 4:
    case 1012:
        return QStringLiteral("Can't Read Key");
    case 5:
        return QStringLiteral("Access To this key Is Denied");
    case 8:
    case 14:
        return QStringLiteral("Out Of memory");
    case 87:
        return QStringLiteral("Invalid Parameter");
    case 234:
        return QStringLiteral("There Is More Data Than The Buffer Has Been Allocated To Hold");
    case 1009:
    case 1015:
        return QStringLiteral("The Registry Database Is Corrupt!");
    case 1011:
        return QStringLiteral("Can't Open Key");
    case 1013:
        return QStringLiteral("Can't Write Key");
    default:
        // A number that is not negative is written with a leading blank where a sign would
        // stand.
        return QStringLiteral("Undefined Error Code : ") +
               (code >= 0 ? QStringLiteral(" ") : QString()) + QString::number(code);
    }
}

// The only place where m_displayErrorMsg is tested, so callers can report each store error without
// asking first.
void RegistryFunctions::showError(int code) const {
    if (!m_displayErrorMsg) return;
    PlatformServices& services = PlatformServices::current();
    services.messageBox(RegistryErrorText(code), MsgBox::Exclamation, services.applicationTitle());
}

bool RegistryFunctions::SetDWordValue(const QString& keyPath, const QString& valueName,
                                      int32_t value) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return false;
    if (!m_store.keyExists(path->storePath())) m_store.createKey(path->storePath());
    // Must be asked before the write: afterwards the stored type is a number, and the old text
    // value could no longer be recognised.
    const bool startedAtLogOn = isLogOnValue(*path, valueName);
    const int error =
        m_store.setValue(path->storePath(), valueName, RegistryValue::fromDWord(value));
    // Only a text names a program to start: a number in its place starts nothing.
    if (error == RegistryError::Success && startedAtLogOn)
        LogOnStart::removeEntry(spelledAsStored(*path, valueName));
    return succeeded(error);
}

// There are three outcomes: an empty alternative for a path that does not parse, the text "Error"
// for a failed read or a value of another type, and otherwise the number.
RegistryFunctions::NumberResult RegistryFunctions::GetDWordValue(const QString& keyPath,
                                                                 const QString& valueName) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return std::monostate{};
    const auto read = readValue(*path, valueName);
    if (!read) return kError;
    if (read->value.type != RegistryValueType::DWord) {
        showError(RegistryError::InvalidData);
        return kError;
    }
    return read->value.number;
}

bool RegistryFunctions::SetBinaryValue(const QString& keyPath, const QString& valueName,
                                       const QString& value) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return false;
    // As with numbers, the old type has to be read before binary data replaces it, or the
    // autostart entry of a former text value would stay behind.
    const bool startedAtLogOn = isLogOnValue(*path, valueName);
    const int error = m_store.setValue(path->storePath(), valueName,
                                       RegistryValue::fromBinary(AnsiCodepage::encode(value)));
    if (error == RegistryError::Success && startedAtLogOn)
        LogOnStart::removeEntry(spelledAsStored(*path, valueName));
    return succeeded(error);
}

// A text is returned as stored. Other types go through their bytes, so the number 65 reads as the
// character of byte 41 hex followed by those of three zero bytes, not as "65".
std::optional<QString> RegistryFunctions::GetBinaryValue(const QString& keyPath,
                                                         const QString& valueName) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return std::nullopt;
    const auto read = readValue(*path, valueName);
    if (!read) return kError;
    if (read->value.type == RegistryValueType::Text) return read->value.text;
    return AnsiCodepage::decode(asBytes(read->value));
}

bool RegistryFunctions::SetStringValue(const QString& keyPath, const QString& valueName,
                                       const QString& value) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return false;
    if (!m_store.keyExists(path->storePath())) m_store.createKey(path->storePath());
    // Taken before the write, since afterwards the value is there in any case. writeEntry needs to
    // know whether an entry of this name can be ours or belongs to another program.
    const bool existed = isLogOnValue(*path, valueName);
    const int error =
        m_store.setValue(path->storePath(), valueName, RegistryValue::fromText(value));
    if (error != RegistryError::Success) return succeeded(error);
    if (!LogOnStart::isRunKey(path->storePath())) return true;
    // Looked up after the write, so that a new value is found too and the entry takes the spelling
    // the store holds.
    const QString name = spelledAsStored(*path, valueName);
    if (!LogOnStart::writeEntry(name, value, existed)) {
        // A Run value without its autostart entry would claim a start that never happens.
        m_store.deleteValue(path->storePath(), valueName);
        // Only a value that existed before gives a claim to the entry. Without one, the entry may
        // be the other program's file that made writeEntry refuse, and it must stay.
        if (existed) LogOnStart::removeEntry(name);
        return false;
    }
    return true;
}

// Values of any type are accepted and converted to text, and blanks at both ends are removed; the
// untrimmed text of a text value comes from GetBinaryValue.
std::optional<QString> RegistryFunctions::GetStringValue(const QString& keyPath,
                                                         const QString& valueName) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return std::nullopt;
    const auto read = readValue(*path, valueName);
    if (!read) return kError;
    return conv::trimBlanks(read->value.toText());
}

// Shared by the typed getters. The key is opened first so that a key that cannot be opened is
// reported with its own error, not as a failed value query.
std::optional<RegistryStore::Read> RegistryFunctions::readValue(const KeyPath& path,
                                                                const QString& valueName) const {
    if (const int error = m_store.openKey(path.storePath()); error != RegistryError::Success) {
        showError(error);
        return std::nullopt;
    }
    // Has to run before the query, or a start the user has already removed would be returned once
    // more.
    dropRunValueWithoutEntry(path, valueName);
    RegistryStore::Read read = m_store.queryValue(path.storePath(), valueName);
    if (!read.ok()) {
        showError(read.error);
        return std::nullopt;
    }
    return read;
}

// Turns a store code into the bool of the public methods and reports a failure on the way, so a
// caller must not show the same error again.
bool RegistryFunctions::succeeded(int error) const {
    if (error == RegistryError::Success) return true;
    showError(error);
    return false;
}

// A failure is returned without a message box, unlike the store errors of the deleting methods.
bool RegistryFunctions::CreateKey(const QString& keyPath) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return false;
    return m_store.createKey(path->storePath()) == RegistryError::Success;
}

bool RegistryFunctions::DeleteKey(const QString& keyPath) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return false;
    // Only a key without sub keys is removed, so of the keys holding the Run key only that key
    // itself can go.
    QStringList runValues;
    // The names are collected before the deletion because the key's values and their types cannot
    // be read afterwards. Only text values are taken, as numbers and binary data have no entry.
    if (LogOnStart::isRunKey(path->storePath())) {
        for (const QString& name : m_store.valueNames(path->storePath()))
            if (isLogOnValue(*path, name)) runValues << name;
    }
    const int error = m_store.deleteKey(path->storePath());
    // If the key stays, its values stay, and their entries must stay with them.
    if (error == RegistryError::Success) {
        for (const QString& name : runValues)
            LogOnStart::removeEntry(name);
    }
    return succeeded(error);
}

bool RegistryFunctions::DeleteKeyValue(const QString& keyPath, const QString& valueName) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return false;
    if (const int error = m_store.openKey(path->storePath()); error != RegistryError::Success) {
        showError(error);
        return false;
    }
    // Both the type and the stored spelling have to be read while the value still exists; after
    // deleteValue neither could be found.
    const bool startedAtLogOn = isLogOnValue(*path, valueName);
    const QString name = spelledAsStored(*path, valueName);
    const int error = m_store.deleteValue(path->storePath(), valueName);
    if (error == RegistryError::Success && startedAtLogOn) LogOnStart::removeEntry(name);
    return succeeded(error);
}

// The answer is true or empty, never false: a missing key and a path that does not parse give the
// same empty result.
std::optional<bool> RegistryFunctions::KeyExist(const QString& keyPath) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return std::nullopt;
    if (m_store.keyExists(path->storePath())) return true;
    return std::nullopt;
}

// Empty means that the path does not parse or the key is missing; false means that the key is
// there but the value is not.
std::optional<bool> RegistryFunctions::KeyValueExist(const QString& keyPath,
                                                     const QString& valueName) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return std::nullopt;
    if (!m_store.keyExists(path->storePath())) return std::nullopt;
    dropRunValueWithoutEntry(*path, valueName);
    return m_store.queryValue(path->storePath(), valueName).ok();
}

// True only for an existing text value of the Run key. The store is queried directly, so a missing
// value shows no error message.
bool RegistryFunctions::isLogOnValue(const KeyPath& path, const QString& valueName) const {
    if (!LogOnStart::isRunKey(path.storePath())) return false;
    const RegistryStore::Read read = m_store.queryValue(path.storePath(), valueName);
    return read.ok() && read.value.type == RegistryValueType::Text;
}

// Called before a value is read or tested for existence. It changes the store although it is
// const, and it leaves values outside the Run key and values that are not text alone.
void RegistryFunctions::dropRunValueWithoutEntry(const KeyPath& path,
                                                 const QString& valueName) const {
    // The user removed the start at log-on in the desktop's settings: the value went with it.
    if (isLogOnValue(path, valueName) && !LogOnStart::hasEntry(spelledAsStored(path, valueName)))
        m_store.deleteValue(path.storePath(), valueName);
}

// Entry files are found by exact name, while value names match in any letter case. If the store
// holds "Player", asking for "PLAYER" returns "Player", and so the right file; a name that is not
// stored comes back unchanged.
QString RegistryFunctions::spelledAsStored(const KeyPath& path, const QString& valueName) const {
    for (const QString& name : m_store.valueNames(path.storePath()))
        if (name.compare(valueName, Qt::CaseInsensitive) == 0) return name;
    return valueName;
}

} // namespace korvane
