#include "services/RegistryFunctions.h"

#include "core/AnsiCodepage.h"
#include "core/Conversions.h"
#include "core/PlatformServices.h"
#include "core/RegistryStore.h"

namespace korvane {

namespace {

QByteArray asBytes(const RegistryValue& value) {
    switch (value.type) {
    case RegistryValueType::Text:
        return AnsiCodepage::encode(value.text);
    case RegistryValueType::DWord: {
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

const QString kError = QStringLiteral("Error");

} // namespace

RegistryFunctions::RegistryFunctions() : m_store(RegistryStore::shared()) {}

RegistryFunctions::RegistryFunctions(RegistryStore& store) : m_store(store) {}

QString RegistryFunctions::KeyPath::storePath() const {
    return subKey.isEmpty() ? rootName : rootName + u'\\' + subKey;
}

int RegistryFunctions::RootKeyFromName(QStringView name) {
    const QStringList& roots = RegistryStore::rootNames();
    for (qsizetype i = 0; i < roots.size(); ++i) {
        if (name == roots.at(i)) return int(i);
    }
    return -1;
}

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
    const int error =
        m_store.setValue(path->storePath(), valueName, RegistryValue::fromDWord(value));
    return succeeded(error);
}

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
    const int error = m_store.setValue(path->storePath(), valueName,
                                       RegistryValue::fromBinary(AnsiCodepage::encode(value)));
    return succeeded(error);
}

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
    const int error =
        m_store.setValue(path->storePath(), valueName, RegistryValue::fromText(value));
    return succeeded(error);
}

std::optional<QString> RegistryFunctions::GetStringValue(const QString& keyPath,
                                                         const QString& valueName) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return std::nullopt;
    const auto read = readValue(*path, valueName);
    if (!read) return kError;
    return conv::trimBlanks(read->value.toText());
}

std::optional<RegistryStore::Read> RegistryFunctions::readValue(const KeyPath& path,
                                                                const QString& valueName) const {
    if (const int error = m_store.openKey(path.storePath()); error != RegistryError::Success) {
        showError(error);
        return std::nullopt;
    }
    RegistryStore::Read read = m_store.queryValue(path.storePath(), valueName);
    if (!read.ok()) {
        showError(read.error);
        return std::nullopt;
    }
    return read;
}

bool RegistryFunctions::succeeded(int error) const {
    if (error == RegistryError::Success) return true;
    showError(error);
    return false;
}

bool RegistryFunctions::CreateKey(const QString& keyPath) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return false;
    return m_store.createKey(path->storePath()) == RegistryError::Success;
}

bool RegistryFunctions::DeleteKey(const QString& keyPath) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return false;
    const int error = m_store.deleteKey(path->storePath());
    return succeeded(error);
}

bool RegistryFunctions::DeleteKeyValue(const QString& keyPath, const QString& valueName) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return false;
    if (const int error = m_store.openKey(path->storePath()); error != RegistryError::Success) {
        showError(error);
        return false;
    }
    const int error = m_store.deleteValue(path->storePath(), valueName);
    return succeeded(error);
}

std::optional<bool> RegistryFunctions::KeyExist(const QString& keyPath) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return std::nullopt;
    if (m_store.keyExists(path->storePath())) return true;
    return std::nullopt;
}

std::optional<bool> RegistryFunctions::KeyValueExist(const QString& keyPath,
                                                     const QString& valueName) {
    const auto path = ParseKeyPath(keyPath);
    if (!path) return std::nullopt;
    if (!m_store.keyExists(path->storePath())) return std::nullopt;
    return m_store.queryValue(path->storePath(), valueName).ok();
}

} // namespace korvane
