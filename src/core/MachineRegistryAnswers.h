#pragma once

#include "core/RegistryValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace korvane {

// Registry values the platform answers about this machine where the registry store holds none,
// consulted by the store's reads only:
//  - HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion: "CurrentVersion" is "6.3",
//    "ProductName" the PRETTY_NAME of /etc/os-release, "RegisteredOwner" the user's account name;
//  - HKEY_LOCAL_MACHINE\HARDWARE\DESCRIPTION\System\CentralProcessor\0: "ProcessorNameString"
//    from /proc/cpuinfo;
//  - HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders: the
//    user's XDG folders (Desktop, Personal, My Pictures, AppData, ...); folders Linux lacks
//    (Cookies, NetHood, SendTo, ...) have no value;
//  - HKEY_CLASSES_ROOT\.ext: the default value is the MIME type that the MIME database gives the
//    extension (its class name), and HKEY_CLASSES_ROOT\<MIME type> has the type's description as
//    default value. An extension the database does not know has no key.
// The keys of these values, and their parents, exist for reading.
//
// Root names are taken in their canonical spelling (RegistryStore::canonicalRootName); sub-key
// parts and value names are compared without regard to case.
class MachineRegistryAnswers {
  public:
    static bool keyExists(const QString& rootName, const QStringList& subKey);
    static std::optional<RegistryValue> value(const QString& rootName, const QStringList& subKey,
                                              QStringView valueName);

    // The folder the shell-folders key answers for a value name, or an empty text.
    static QString shellFolder(QStringView valueName);

    // The parts of the answers that come from the machine's files, exposed for tests.
    static QString productNameFrom(const QByteArray& osRelease);
    static QString processorNameFrom(const QByteArray& cpuinfo);
    static QString accountName();
};

} // namespace korvane
