#pragma once

#include <QString>

namespace korvane {

// The current user's special folders (the invisible control that offers them to scripts comes
// with the user interface). Every method but Temp reads its value afresh, through
// RegistryPathReader.RegReadValue, under
// "HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders" (which the
// platform answers from the XDG folders where the registry store holds none) and returns the text
// as it is, or "" when there is none (folders Linux lacks: Cookies, NetHood, SendTo, ...).
class SpecialFolders {
  public:
    static const QString& shellFoldersKey();

    QString AddTools() const;     // "Administrative Tools"
    QString AppData() const;      // "AppData"
    QString Cache() const;        // "Cache"
    QString Cookies() const;      // "Cookies"
    QString Desktop() const;      // "Desktop"
    QString Favorites() const;    // "Favorites"
    QString Fonts() const;        // "Fonts"
    QString History() const;      // "History"
    QString LocalAppData() const; // "Local AppData"
    QString MyPictures() const;   // "My Pictures"
    QString NetHood() const;      // "NetHood"
    QString Personal() const;     // "Personal"
    QString PrintHood() const;    // "PrintHood"
    QString download() const;     // "{374DE290-123F-4565-9164-39C4925E467B}"
    QString Programs() const;     // "Programs"
    QString Recent() const;       // "Recent"
    QString SendTo() const;       // "SendTo"
    QString StartMenu() const;    // "Start Menu"
    QString Startup() const;      // "Startup"
    QString Templates() const;    // "Templates"
    // The environment variable "tmp" when it is not empty, else "temp" (which may be empty).
    // Variable names are matched without regard to case, so TMP and TEMP serve too.
    QString Temp() const;

    // The value of the shell-folders key of that name.
    static QString shellFolder(const QString& valueName);
};

} // namespace korvane
