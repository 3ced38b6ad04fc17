#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace korvane {

// The one place where the project's path texts become paths of this file system. Projects are
// authored on a case-insensitive file system with "\" separators and drive letters; here a
// path text is turned into a native path by:
//  - "\" becoming "/", and doubled separators collapsing into one;
//  - a drive prefix ("C:\...") being read from the root of the file system;
//  - each component that does not exist as written being matched without regard to case
//    against the entries of its folder ("Data" and "data" name one folder).
// A trailing separator is kept. Components that match nothing stay as written, so the result
// can name a file that is about to be created.
class PathResolver {
  public:
    static QString resolve(QStringView projectPath);

    // The names of the entries of a folder (files, folders, hidden ones too), sorted by name
    // without regard to case; empty for a folder that cannot be read.
    static QStringList listFolder(const QString& folder);
    // How many folders have been listed to match names since the program started: a counting
    // seam for tests of what a page build costs.
    static int folderListings();

    // The folder of the running executable, without a trailing separator (except the root).
    // Tests set it to a folder of their own.
    static QString applicationFolder();
    static void setApplicationFolder(const QString& folder);

    // The application folder as scripts and page files join it to names: with exactly one
    // trailing separator. A folder that already ends with one (the root "/") gets none added, so
    // a project on the root of a disc never sees a doubled separator.
    static QString applicationFolderWithSeparator();

    // Joins a folder and a relative path in the project's form: a "\" in between unless the
    // folder already ends with a separator.
    static QString joinFolder(const QString& folder, const QString& relative);
};

} // namespace korvane
