#pragma once

#include "core/RegistryStore.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <variant>

namespace korvane {

// The registry class of the action language (design class RegistryFunctions), over the
// platform's registry store.
//
// Every member names its key by a RegistryPath: "HKEY_" + root name, optionally "\" and a sub-key
// path. A path that does not begin with "HKEY_" (exact case) or ends with "\" shows the box
// "Incorrect Format: " + two line feeds + the path and the member returns its idle result; a root
// name outside the seven (exact case) returns the idle result without a box. The idle result is
// false for the writing members and "no value" (std::nullopt / std::monostate) for the tests and
// reads.
//
// Faults of the design mended here: texts are stored and read back whole as Unicode (the design
// wrote them in the ANSI code page and read at most 255 bytes, so a longer value read as "Error"
// and other scripts were lost); the read is still trimmed of blanks at both ends.
class RegistryFunctions {
  public:
    // Reads and writes the runtime's shared store unless given another one.
    RegistryFunctions();
    explicit RegistryFunctions(RegistryStore& store);

    // GetDWordValue's result: no value, the number, or the text "Error".
    using NumberResult = std::variant<std::monostate, int32_t, QString>;

    void SetDisplayErrorMsg(bool vNewValue) { m_displayErrorMsg = vNewValue; }
    bool DisplayErrorMsg() const { return m_displayErrorMsg; }

    bool SetDWordValue(const QString& sKey, const QString& sKeyName, int32_t KeyValue);
    NumberResult GetDWordValue(const QString& sKey, const QString& sKeyName);
    // Each character becomes one byte, its code in the ANSI code page.
    bool SetBinaryValue(const QString& sKey, const QString& sKeyName, const QString& KeyValue);
    // The bytes as a text of one character per byte, "Error", or no value.
    std::optional<QString> GetBinaryValue(const QString& sKey, const QString& sKeyName);
    bool SetStringValue(const QString& sKey, const QString& sKeyName, const QString& KeyValue);
    // The text with blanks removed at both ends, "Error", or no value.
    std::optional<QString> GetStringValue(const QString& sKey, const QString& sKeyName);
    bool CreateKey(const QString& sKey);
    bool DeleteKey(const QString& KeyName);
    bool DeleteKeyValue(const QString& sKeyName, const QString& sValueName);
    // True, or no value.
    std::optional<bool> KeyExist(const QString& sKey);
    // True, false (the key exists but the value does not), or no value.
    std::optional<bool> KeyValueExist(const QString& sKey, const QString& sKeyName);

    struct KeyPath {
        QString rootName; // one of the seven, exact spelling
        QString subKey;   // empty for the root key itself
        // The path as the store takes it.
        QString storePath() const;
    };
    // Checks the format (showing the box when it is wrong) and the root name.
    std::optional<KeyPath> ParseKeyPath(const QString& path) const;
    // The index of the root name among the seven (RegistryStore::rootNames()), compared exactly,
    // or -1.
    static int RootKeyFromName(QStringView name);
    static QString RegistryErrorText(int code);

  private:
    void showError(int code) const;
    // Opens the key and reads the value, showing the error of a failed step.
    std::optional<RegistryStore::Read> readValue(const KeyPath& path,
                                                 const QString& valueName) const;
    // True for success; otherwise shows the error and returns false.
    bool succeeded(int error) const;

    RegistryStore& m_store;
    bool m_displayErrorMsg = false;
};

} // namespace korvane
