#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace korvane {

// The files of the project's data folder as one page build sees them. A page's records look up
// many files there that are usually absent (each label's own cursor); listing the folder for
// every look-up made a page of labels cost thousands of folder reads. While a build scope lives,
// the folder is listed once, on the first look-up; the next build lists it again, so a file
// added between two builds is found.
class DataFolderFiles {
  public:
    // The listing of one build. Builds nest (a page's opening actions may build another page):
    // each scope has its own listing, and the outer one is current again when the inner ends.
    class BuildScope {
      public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        friend class DataFolderFiles;
        BuildScope* m_outer;
        QString m_appFolder;
        bool m_listed = false;
        QString m_folder;
        QSet<QString> m_names;
        QHash<QString, QString> m_namesByLowerCase;
    };

    // The native path of the entry `name` of the data folder "data" of `appFolder`, letter case
    // ignored as the project's file system does (an exact match first), or "" when it is
    // absent. A name with a separator is resolved on its own and must be a file.
    static QString find(const QString& appFolder, const QString& name);

  private:
    static void list(BuildScope& scope, const QString& appFolder);
};

} // namespace korvane
