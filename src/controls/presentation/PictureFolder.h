#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// The picture files of one folder: the names matching a pattern of wildcards (letter case
// ignored), hidden files left out, sorted by name without regard to case.
class PictureFolder {
  public:
    // The folder as this system names it (through the platform's path resolver) and its files.
    struct Listing {
        QString folder;
        QStringList names;
        // What was listed (the folder as asked for and the pattern) and the folder's change time
        // read before its names.
        QString source;
        QString pattern;
        QDateTime changed;
        QString pathOf(int index) const;
    };

    // No value when the folder does not exist or cannot be read.
    static std::optional<Listing> list(const QString& folder, const QString& pattern);

    // Whether listing the folder again with the pattern would give the same names: the folder
    // has not changed since, and its last change is old enough that a file system keeping change
    // times in whole seconds cannot hide a later one. Spares a show that lists its folder at
    // every step reading a folder of thousands of files each time.
    static bool isCurrent(const Listing& listing, const QString& folder, const QString& pattern);

    // A folder of the application: the application folder followed by a relative path, with one
    // separator between them.
    static QString under(const QString& applicationFolder, const QString& relative);
};

} // namespace korvane
