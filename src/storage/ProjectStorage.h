#pragma once

#include "core/ListModel.h"
#include "storage/ArchiveFile.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvane {

class FileDiscard;

// The main window's archives: the project archive "Korvane.dat", the button picture pack opened
// last and the resource pack opened last, with the lists of their member names. Members are found
// by name and extracted into the private extraction folder; the main window forwards its
// archive operations here.
class ProjectStorage {
  public:
    // What an extraction returns in place of a path when the member does not exist; page
    // scripts and the page build compare with it.
    static inline const QString kMissingMember = QStringLiteral("error");

    // Older copies in the extraction folder go through `discard` (the program's own unless
    // given), so that the window's thread that asks for a member never waits for a removal.
    ProjectStorage();
    explicit ProjectStorage(FileDiscard& discard);

    // Opens "Korvane.dat" in the application folder. False when the archive has no entries: the
    // program then ends. Only the archive's header is read here: the member headers are walked
    // when a look-up needs them, so that the first page of a large archive on a slow disc reads a
    // few kilobytes, not a header of every member.
    bool OpenProjectArchive();
    // Whether "Korvane.dat" is small enough that walking all of its member headers costs about
    // what a single look-up costs on a slow disc (one read); the start then need not put the
    // look-ups that may walk them all off until the first page shows.
    static constexpr int64_t kSmallArchive = 1024 * 1024;
    bool isSmallProjectArchive() const { return m_projectSize <= kSmallArchive; }
    // While held, the project archive stays open between look-ups: a page build looks up dozens
    // of members, and opening the file and reading its header for each costs more than reading
    // a small member. Holds nest; the archive closes when the last one is released. The
    // ProjectArchiveHold of a scope holds and releases.
    void holdProjectArchive();
    void releaseProjectArchive();
    // Walks the rest of the member headers, so that projectMembers and pageFiles list them all.
    void listAllProjectMembers();
    // Extracts the project member of that name (compared without regard to case); returns the
    // copy's path, or kMissingMember when there is no such member.
    QString extractProjectMember(const QString& name);
    // The bytes of the project member of that name (compared without regard to case), read
    // straight from the archive: no copy is written and deleted for a member that is used at
    // once. A copy of the member left in the extraction folder goes, as that extraction and
    // deletion would take it. Nullopt when there is no such member, its name is not a safe file
    // name, it is longer than maxBytes or a copy kept for it waits (extractProjectMember then
    // serves it).
    // With identity, the member's identity comes with its bytes (none when its file cannot
    // tell it).
    std::optional<QByteArray>
    readProjectMember(const QString& name, int64_t maxBytes,
                      std::optional<ArchiveMemberIdentity>* identity = nullptr);
    // The identity of the project member of that name (compared without regard to case), found
    // as readProjectMember finds it, without reading its data or touching any copy; none when
    // there is no such member or its name is not a safe file name.
    std::optional<ArchiveMemberIdentity> projectMemberIdentity(const QString& name);
    // The identities of those of the named project members that exist, in the order of the
    // names, found with the archive opened once.
    std::vector<ArchiveMemberIdentity> projectMemberIdentities(const QStringList& names);
    // As extractProjectMember, and the copy serves the next request of the same member, which
    // then needs no second extraction (a page checked before it is shown, then built).
    QString extractProjectMemberKept(const QString& name);

    // Lists the entries of an extracted button picture pack into buttonPackMembers.
    void OpenButtonPack(const QString& path);
    // As extractProjectMember on the button pack, with names compared exactly.
    QString extractButtonPackMember(const QString& name);

    // Lists a resource pack of the application folder into resourcePackMembers; false when the
    // pack cannot be read (resourcePackMembers then keeps the names of the pack opened before).
    bool OpenResourcePack(const QString& name);
    // As extractProjectMember on the resource pack; an empty text when the name is not listed.
    QString extractResourcePackMember(const QString& name);

    // Opens the pack of a PackReference text and extracts its member; empty when either fails.
    QString extractPackReference(const QString& reference);

    // Member names of "Korvane.dat" in archive order, and the page files among them, as far as
    // the member headers have been walked (listAllProjectMembers lists them all).
    ListModel projectMembers;
    ListModel buttonPackMembers;   // member names of the button pack opened last
    ListModel resourcePackMembers; // member names of the resource pack opened last
    ListModel pageFiles;           // the project members whose names end in "esr"
    QString lastExtractedPath;     // the copy made by the last successful project extraction

  private:
    struct NameIndex {
        QHash<QString, int> firstPlace; // key: the name as compared
        bool stale = true;
    };

    static void listInto(ArchiveFile& archive, ListModel& list);
    static int find(NameIndex& index, const ListModel& list, const QString& name, bool matchCase);
    QString extract(ArchiveFile& archive, int place);
    // Takes the copy of a member in the extraction folder away, if there is one.
    void removeExtractedCopy(const QString& fileName);
    // Opens the project archive for a look-up, unless a hold keeps it open; closes it after the
    // look-up unless a hold keeps it open.
    bool openProject();
    void closeProject();
    // Lists the next member of the open project archive; false at the end of what can be read.
    bool listNextProjectMember();
    // The place of a project member, walking further member headers while it is not yet listed.
    int findProjectMember(const QString& name);

    FileDiscard* m_discard;
    ArchiveFile m_project;
    ArchiveFile m_buttonPack;
    ArchiveFile m_resourcePack;
    NameIndex m_projectIndex;
    NameIndex m_buttonIndex;
    NameIndex m_resourceIndex;
    bool m_projectListed = true; // every member header of the project archive was walked
    int64_t m_projectSize = 0;   // bytes of "Korvane.dat" when it was opened
    int m_projectHolds = 0;      // holds that keep the project archive open
    QString m_keptName;          // the member whose copy serves its next request
    QString m_keptPath;
    // While a hold lasts: the extraction folder and the names of the files in it, listed at the
    // first member read in memory, so that the members of a page read are not each followed by
    // a removal of a copy that is not there. The program writes into the folder only through
    // extract, which adds its names.
    struct FolderFiles {
        QString folder;
        QSet<QString> names;
    };
    std::optional<FolderFiles> m_heldExtractionFiles;
};

} // namespace korvane
