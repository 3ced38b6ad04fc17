#pragma once

#include "core/RegistryValue.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

namespace korvane {

// The registry that scripts read and write, kept as our own persistent store.
//
// A tree of keys under the seven root names (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, ...); every
// key holds typed values (text, 32-bit number, binary) by name, the empty name being the key's
// default value. Key and value names are compared without regard to case, since scripts spell
// them freely, and keep the spelling they were created with.
//
// The store lives in one file, by default $XDG_CONFIG_HOME/korvane/registry.ini (else
// ~/.config/korvane/registry.ini). Every change is written at once and atomically (a new file
// renamed over the old one) under a lock file, after re-reading what other instances wrote; every
// read first re-reads the file when it changed, so instances see each other's writes.
//
// Reads also see the values the platform answers about the machine (MachineRegistryAnswers) where
// the file holds none. Writes only ever go to the file.
//
// Operations name a key by a path of the root name, optionally followed by "\" and the sub-key
// parts ("HKEY_CURRENT_USER\Software\Test"); the root name is matched without regard to case here
// (RegistryFunctions insists on the exact spelling before it asks). They report the system
// error codes of RegistryError (0 = success).
//
// File format (UTF-8, one line each, lines end with LF):
//   ; a comment
//   [HKEY_CURRENT_USER\Software\Test]        one section per key, parts joined by "\"
//   text:Name=value                          a text value
//   dword:Count=-5                           a 32-bit number, signed decimal
//   binary:Blob=0a0b0c                       bytes in hexadecimal
// Key parts, value names and texts are percent-encoded: "%", "\", "=", "[", "]", ";", control
// characters and DEL become %XX; everything else is written as it is. The empty value name is
// the default value ("text:=..."). Unknown lines are skipped.
//
// Keys nest at most 512 levels below their root: a deeper path fails with BadPathname, and a
// deeper section of the file is passed over. A store file over 64 MiB is not read (AccessDenied)
// and so never written over.
class RegistryStore {
  public:
    // A store that follows the default file (the environment is read again at each operation,
    // so tests may point XDG_CONFIG_HOME elsewhere).
    RegistryStore();
    // A store kept in the given file.
    explicit RegistryStore(const QString& filePath);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The one store of the runtime (following the default file).
    static RegistryStore& shared();

    static QString defaultFilePath();
    QString filePath() const;

    // The seven root names in their canonical spelling ("HKEY_CURRENT_USER" ...).
    static const QStringList& rootNames();
    // The canonical spelling of a root name given in any letter case, or an empty text.
    static QString canonicalRootName(QStringView name);

    // 0 when the key exists (in the file or among the platform's answers).
    int openKey(QStringView keyPath) const;
    bool keyExists(QStringView keyPath) const { return openKey(keyPath) == RegistryError::Success; }

    // Creates the key and every missing parent; an existing key is fine.
    int createKey(QStringView keyPath);

    // Deletes a key that has no sub-keys (5 otherwise, and for a root key; 2 when missing).
    int deleteKey(QStringView keyPath);

    struct Read {
        int error = RegistryError::Success;
        RegistryValue value;
        bool ok() const { return error == RegistryError::Success; }
    };
    // Reads one value: 2 when the key or the value is missing.
    Read queryValue(QStringView keyPath, QStringView valueName) const;

    // Writes one value into an existing key (2 when the key is missing).
    int setValue(QStringView keyPath, QStringView valueName, const RegistryValue& value);

    // Deletes one value (2 when the key or value is missing).
    int deleteValue(QStringView keyPath, QStringView valueName);

    // The names of the sub-keys and values the file holds for a key, in name order.
    QStringList subKeyNames(QStringView keyPath) const;
    QStringList valueNames(QStringView keyPath) const;

    // The percent-encoding of the file format, exposed for tests.
    static QString encodeName(QStringView text);
    static QString decodeName(QStringView text);

    struct Tree;

  private:
    struct ParsedPath;
    static std::optional<ParsedPath> parsePath(QStringView keyPath, int* error);
    // The names of a key's sub-keys, or of its values; empty for a missing key.
    QStringList namesUnder(QStringView keyPath, bool valueNames) const;

    // Brings the cached tree up to date with the file; returns an error when the file exists but
    // cannot be read.
    int refresh() const;
    // Re-reads, applies a change and saves, all under the lock file.
    template <typename Change> int modify(Change change);

    std::optional<QString> m_fixedPath;
    mutable QMutex m_mutex;
    mutable std::unique_ptr<Tree> m_tree;
    mutable QString m_loadedPath;
    mutable QByteArray m_signature; // identity of the file the tree was read from
    mutable int m_loadError = RegistryError::Success;
};

} // namespace korvane
