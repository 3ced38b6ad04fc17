#pragma once

#include "core/RegistryStore.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <variant>

namespace korvane {

// The registry functions of the action language, over the platform's registry store.
//
// Every member names its key by a RegistryPath: "HKEY_" + root name, optionally "\" and a sub-key
// path. A path that does not begin with "HKEY_" (exact case) or ends with "\" shows the box
// "Incorrect Format: " + two line feeds + the path and the member returns its idle result; a root
// name outside the seven (exact case) returns the idle result without a box. The idle result is
// false for the writing members and "no value" (std::nullopt / std::monostate) for the tests and
// reads.
//
// Texts are stored and read back whole as Unicode, so a value of any length and script reads
// back as it was written (a store in the ANSI code page read through a 255-byte buffer would lose
// the characters the code page lacks and read a longer value as "Error"); the read is trimmed of
// blanks at both ends.
//
// A text value of the current user's Run key starts its program at log-on: its autostart entry
// is written, read and removed with it (LogOnStart).
class RegistryFunctions {
  public:
    // Reads and writes the runtime's shared store unless given another one.
    RegistryFunctions();
    explicit RegistryFunctions(RegistryStore& store);

    // GetDWordValue's result: no value, the number, or the text "Error".
    using NumberResult = std::variant<std::monostate, int32_t, QString>;

    void SetDisplayErrorMsg(bool on) { m_displayErrorMsg = on; }
    bool DisplayErrorMsg() const { return m_displayErrorMsg; }

    bool SetDWordValue(const QString& keyPath, const QString& valueName, int32_t value);
    NumberResult GetDWordValue(const QString& keyPath, const QString& valueName);
    // Each character becomes one byte, its code in the ANSI code page.
    bool SetBinaryValue(const QString& keyPath, const QString& valueName, const QString& value);
    // The bytes as a text of one character per byte, "Error", or no value.
    std::optional<QString> GetBinaryValue(const QString& keyPath, const QString& valueName);
    bool SetStringValue(const QString& keyPath, const QString& valueName, const QString& value);
    // The text with blanks removed at both ends, "Error", or no value.
    std::optional<QString> GetStringValue(const QString& keyPath, const QString& valueName);
    bool CreateKey(const QString& keyPath);
    bool DeleteKey(const QString& keyPath);
    bool DeleteKeyValue(const QString& keyPath, const QString& valueName);
    // True, or no value.
    std::optional<bool> KeyExist(const QString& keyPath);
    // True, false (the key exists but the value does not), or no value.
    std::optional<bool> KeyValueExist(const QString& keyPath, const QString& valueName);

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
    // The Run key's text values and the desktop's autostart entries are kept as one
    // (LogOnStart): whether this value is one of them.
    bool isLogOnValue(const KeyPath& path, const QString& valueName) const;
    void dropRunValueWithoutEntry(const KeyPath& path, const QString& valueName) const;
    // A value's name as the store spells it: names compare without regard to case, the file
    // names of autostart entries do not.
    QString spelledAsStored(const KeyPath& path, const QString& valueName) const;

    RegistryStore& m_store;
    bool m_displayErrorMsg = false;
};

} // namespace korvane
