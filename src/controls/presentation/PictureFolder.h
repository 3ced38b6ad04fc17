#pragma once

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
        QString pathOf(int index) const;
    };

    // No value when the folder does not exist or cannot be read.
    static std::optional<Listing> list(const QString& folder, const QString& pattern);

    // A folder of the application: the application folder followed by a relative path, with one
    // separator between them.
    static QString under(const QString& applicationFolder, const QString& relative);
};

} // namespace korvane
