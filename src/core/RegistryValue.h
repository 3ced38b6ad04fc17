#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace korvane {

// The kinds of value the registry store keeps: text (REG_SZ), 32-bit number (REG_DWORD) and
// bytes (REG_BINARY), the three kinds the registry actions read and write.
enum class RegistryValueType { Text, DWord, Binary };

// One typed registry value. Only the member of its type is meaningful.
struct RegistryValue {
    RegistryValueType type = RegistryValueType::Text;
    QString text;
    int32_t number = 0;
    QByteArray bytes;

    static RegistryValue fromText(const QString& text) {
        RegistryValue v;
        v.type = RegistryValueType::Text;
        v.text = text;
        return v;
    }
    static RegistryValue fromDWord(int32_t number) {
        RegistryValue v;
        v.type = RegistryValueType::DWord;
        v.number = number;
        return v;
    }
    static RegistryValue fromBinary(const QByteArray& bytes) {
        RegistryValue v;
        v.type = RegistryValueType::Binary;
        v.bytes = bytes;
        return v;
    }

    // The value as text: a text as it is, a number as its decimal digits, bytes one character
    // each in the ANSI code page (or no text at all when binaryAsText is false).
    QString toText(bool binaryAsText = true) const;

    friend bool operator==(const RegistryValue& a, const RegistryValue& b) {
        if (a.type != b.type) return false;
        switch (a.type) {
        case RegistryValueType::Text:
            return a.text == b.text;
        case RegistryValueType::DWord:
            return a.number == b.number;
        case RegistryValueType::Binary:
            return a.bytes == b.bytes;
        }
        return false;
    }
};

// The system error codes the store reports, with the numbers the system gives them;
// RegistryFunctions::RegistryErrorText turns each into the message the user sees.
namespace RegistryError {
enum : int {
    Success = 0,
    NotFound = 2,      // ERROR_FILE_NOT_FOUND: missing key or value
    AccessDenied = 5,  // ERROR_ACCESS_DENIED: key with sub-keys, a root key, an unreadable store
    InvalidHandle = 6, // ERROR_INVALID_HANDLE: a root name outside the seven
    InvalidData = 13,  // ERROR_INVALID_DATA: a value of another type than asked for
    BadPathname = 161, // ERROR_BAD_PATHNAME: an empty part in a key path
    CantWrite = 1013,  // ERROR_CANTWRITE: the store file could not be written
};
}

} // namespace korvane
