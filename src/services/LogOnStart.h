#pragma once

#include <QString>

namespace korvane {

// The current user's Run key and the desktop's autostart entries are one thing: each text value
// of the Run key starts its program at log-on through the autostart entry of the same name. The
// registry functions call this class whenever they write, read or remove that key's values, so
// the value and the entry are written, read and removed together and never disagree.
class LogOnStart {
  public:
    // Whether a key path (root name and sub key, as the store takes it) is the Run key.
    static bool isRunKey(const QString& keyPath);
    static QString runKeyPath();

    // The entry of a Run value `name` that starts `command` (a path in the project's form) at
    // log-on. An entry of that name that this program did not write (valueExisted false) is
    // another program's and stays untouched. False when no entry of ours was written.
    static bool writeEntry(const QString& name, const QString& command, bool valueExisted);
    // Whether the entry of the Run value `name` is there.
    static bool hasEntry(const QString& name);
    // Removes the entry of a Run value this program wrote.
    static void removeEntry(const QString& name);
};

} // namespace korvane
