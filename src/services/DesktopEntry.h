#pragma once

#include <QString>

namespace korvane {

// Desktop entry files (".desktop"), the desktop's shortcuts and log-on programs. Names come
// from projects, so a name is used only when it is a plain file name; values are escaped as the
// format asks, so no text can add keys of its own.
class DesktopEntry {
  public:
    // A link named `name` in folder to a file or folder of this machine; false when the name is
    // not plain or the file cannot be written.
    static bool writeLink(const QString& folder, const QString& name, const QString& target);
    // The autostart entry `name` that starts program (with no arguments) at log-on, in the
    // autostart folder under the configuration home; false when it cannot be written.
    static bool writeAutostart(const QString& name, const QString& program);
    // The autostart folder: $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
    static QString autostartFolder();
    // A name that can stand as a file name: not empty, no separators, not "." or "..".
    static bool isPlainName(const QString& name);
};

} // namespace korvane
