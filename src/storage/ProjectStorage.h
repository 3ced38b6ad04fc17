#pragma once

#include "core/ListModel.h"
#include "storage/ArchiveFile.h"

#include <QHash>
#include <QString>

namespace korvane {

// The main window's archives: the project archive "Korvane.dat", the button picture pack opened
// last and the resource pack opened last, with the lists of their member names. Members are found
// by name and extracted into the private extraction folder; the main window forwards its
// archive operations here.
class ProjectStorage {
  public:
    // What an extraction returns in place of a path when the member does not exist; page
    // scripts and the page build compare with it.
    static inline const QString kMissingMember = QStringLiteral("error");

    ProjectStorage();

    // Lists the members of "Korvane.dat" in the application folder into pacfile and the page
    // files into pagelast. False when the archive has no entries: the program then ends.
    bool OpenProjectArchive();
    // Extracts the project member whose name equals flinfo without regard to case; returns the
    // copy's path, or "error" when there is no such member.
    QString pckex(const QString& flinfo);

    // Lists the entries of an extracted button picture pack into pcfile2.
    void OpenButtonPack(const QString& path);
    // As pckex on the button pack, with names compared exactly.
    QString pckexbut(const QString& flinfo);

    // Lists a resource pack of the application folder into fileres; false when the pack cannot
    // be read (fileres then keeps the names of the pack opened before).
    bool OpenResourcePack(const QString& name);
    // As pckex on the resource pack; an empty text when the name is not listed.
    QString pckexRes(const QString& flinfo);

    // Opens the pack of a PackReference text and extracts its member; empty when either fails.
    QString extractPackReference(const QString& reference);

    ListModel pacfile;
    ListModel pcfile2;
    ListModel fileres;
    ListModel pagelast;
    QString lastExtractedPath;

  private:
    struct NameIndex {
        QHash<QString, int> firstPlace; // key: the name as compared
        bool stale = true;
    };

    static void listInto(ArchiveFile& archive, ListModel& list, ListModel* pages);
    static int find(NameIndex& index, const ListModel& list, const QString& name, bool matchCase);
    static QString extract(ArchiveFile& archive, int place);

    ArchiveFile m_project;
    ArchiveFile m_buttonPack;
    ArchiveFile m_resourcePack;
    NameIndex m_projectIndex;
    NameIndex m_buttonIndex;
    NameIndex m_resourceIndex;
};

} // namespace korvane
