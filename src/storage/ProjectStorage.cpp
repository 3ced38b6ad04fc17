/*
 * Finds members by name in the project archive, a button pack and a resource pack, and hands them
 * out as extracted files or, for the project, also as bytes or identities. Each archive has a name
 * list and an index from name to place, where the place is also the entry's number in the archive.
 * Packs are listed whole when opened, which must come before asking for their members; the
 * project's list grows only as far as look-ups need. A hold keeps the project archive open across
 * several operations.
 */
#include "storage/ProjectStorage.h"

#include "core/ExtractionFolder.h"
#include "core/PathResolver.h"
#include "storage/FileDiscard.h"
#include "storage/PackReference.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace korvane {

ProjectStorage::ProjectStorage() : ProjectStorage(FileDiscard::shared()) {}

ProjectStorage::ProjectStorage(FileDiscard& discard) : m_discard(&discard) {
    // The lookups keep an index of each list; any change of a list makes its index stale.
    projectMembers.setChangeHandler([this] { m_projectIndex.stale = true; });
    buttonPackMembers.setChangeHandler([this] { m_buttonIndex.stale = true; });
    resourcePackMembers.setChangeHandler([this] { m_resourceIndex.stale = true; });
}

// Starting from a cleared list, entry i lands at place i, so a place found in the list can be
// passed to extract as the entry number.
void ProjectStorage::listInto(ArchiveFile& archive, ListModel& list) {
    // A damaged header may claim billions of entries: the listing ends at the first entry that
    // cannot be read, and at the list's capacity.
    for (int32_t i = 0; i < archive.FileCount(); ++i) {
        const auto info = archive.GetFileInfo(i);
        if (!info || !list.AddItem(info->FileName())) break;
    }
}

// Reads only the header's entry count; the members are listed later, on demand. The kept name is
// forgotten so that a copy from before this opening is not handed out.
bool ProjectStorage::OpenProjectArchive() {
    m_project.setFileName(PathResolver::applicationFolderWithSeparator() +
                          QStringLiteral("Korvane.dat"));
    m_project.OpenArchive();
    projectMembers.Clear();
    pageFiles.Clear();
    m_keptName.clear();
    m_projectListed = m_project.FileCount() <= 0;
    // Asked before closing, because openFileSize gives 0 once no file is open.
    m_projectSize = m_project.openFileSize();
    m_project.CloseArchive();
    return !m_projectListed;
}

// The list's length is the progress mark: with three members listed, entry 3 is read next. A
// failed read or a full list ends the listing until OpenProjectArchive runs again.
bool ProjectStorage::listNextProjectMember() {
    if (m_projectListed) return false;
    // A damaged header may claim billions of entries: the listing ends at the first entry that
    // cannot be read, and at the list's capacity.
    const int32_t next = projectMembers.ListCount();
    const auto info = next < m_project.FileCount() ? m_project.GetFileInfo(next) : std::nullopt;
    // The index of names grows with the list rather than being built again for every member.
    const bool indexCurrent = !m_projectIndex.stale;
    if (!info || !projectMembers.AddItem(info->FileName())) {
        m_projectListed = true;
        return false;
    }
    // AddItem has just marked the index stale through the change handler, although only this one
    // name is new. An index that was current before is completed here and marked current again;
    // one that was stale already is left for find to rebuild.
    if (indexCurrent) {
        const QString key = info->FileName().toUpper();
        // The first of equal names wins: with "a.bmp" at 0 and "A.BMP" at 1, the key "A.BMP" keeps
        // 0.
        if (!m_projectIndex.firstPlace.contains(key)) m_projectIndex.firstPlace.insert(key, next);
        m_projectIndex.stale = false;
    }
    if (info->FileName().endsWith(QStringLiteral("esr"))) pageFiles.AddItem(info->FileName());
    return true;
}

// A hold opens nothing itself; the first look-up under it opens the file and later ones reuse it,
// since closeProject does nothing while a hold is counted.
bool ProjectStorage::openProject() {
    if (m_projectHolds > 0 && m_project.IsOpen()) return true;
    return m_project.OpenArchive();
}

void ProjectStorage::closeProject() {
    if (m_projectHolds == 0) m_project.CloseArchive();
}

void ProjectStorage::holdProjectArchive() {
    ++m_projectHolds;
}

void ProjectStorage::releaseProjectArchive() {
    // Holds nest, and only the last release closes the archive. The remembered folder listing goes
    // too, as it is kept up to date only during a hold. A release without a hold leaves the count
    // at 0.
    if (m_projectHolds > 0 && --m_projectHolds == 0) {
        m_project.CloseArchive();
        m_heldExtractionFiles.reset();
    }
}

void ProjectStorage::listAllProjectMembers() {
    if (m_projectListed || !openProject()) return;
    while (listNextProjectMember()) {
    }
    closeProject();
}

// Needs the project archive open, because a name not listed yet is sought by listing further. With
// five members listed and the name at entry 7, entries 5 to 7 are added and 7 is returned; -1
// comes only after the listing has ended.
int ProjectStorage::findProjectMember(const QString& name) {
    const int place = find(m_projectIndex, projectMembers, name, false);
    if (place >= 0) return place;
    const QString key = name.toUpper();
    while (listNextProjectMember())
        if (projectMembers.items().constLast().toUpper() == key)
            return projectMembers.ListCount() - 1;
    return -1;
}

// An index must be used with the same matchCase each time, since its keys are stored in that form:
// the button pack matches case, the project and resource pack do not.
int ProjectStorage::find(NameIndex& index, const ListModel& list, const QString& name,
                         bool matchCase) {
    if (index.stale) {
        // The first of several equal names is the one found, as a scan from the top would.
        index.firstPlace.clear();
        const QStringList& names = list.items();
        for (int i = 0; i < names.size(); ++i) {
            const QString key = matchCase ? names[i] : names[i].toUpper();
            if (!index.firstPlace.contains(key)) index.firstPlace.insert(key, i);
        }
        index.stale = false;
    }
    return index.firstPlace.value(matchCase ? name : name.toUpper(), -1);
}

// An empty result means that there is no such entry or that its name may not be written as a file.
// A returned path does not promise that the file exists.
QString ProjectStorage::extract(ArchiveFile& archive, int place) {
    const auto info = archive.GetFileInfo(place);
    if (!info || !isSafeMemberName(info->FileName())) return {};
    const QString folder = ExtractionFolder::ensure();
    const QString target =
        (folder.isEmpty() ? ExtractionFolder::path() : folder) + info->FileName();
    if (folder.isEmpty())
        return target; // a refused folder is never written into; the caller's use of it fails
    // An older copy of the name goes first, read-only or not (moving it needs no write access).
    m_discard->discard(target);
    archive.extractToNativePath(place, target);
    // Keeps the remembered listing true, so that removeExtractedCopy under the same hold finds the
    // file just written.
    if (m_heldExtractionFiles && m_heldExtractionFiles->folder == folder)
        m_heldExtractionFiles->names.insert(info->FileName());
    return target;
}

void ProjectStorage::removeExtractedCopy(const QString& fileName) {
    if (m_projectHolds == 0) {
        m_discard->discard(ExtractionFolder::path() + fileName);
        return;
    }
    // Under a hold the folder is listed once and names are then checked in memory, so a member
    // without an extracted copy costs no file operation.
    if (!m_heldExtractionFiles) {
        const QString folder = ExtractionFolder::path();
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        m_heldExtractionFiles = FolderFiles{folder, QSet<QString>(names.begin(), names.end())};
    }
    if (m_heldExtractionFiles->names.remove(fileName))
        m_discard->discard(m_heldExtractionFiles->folder + fileName);
}

QString ProjectStorage::extractProjectMember(const QString& name) {
    // A kept copy serves one request at most: the name is taken out here even when another member
    // is asked for.
    const QString keptName = std::exchange(m_keptName, QString());
    if (!keptName.isEmpty() && keptName.compare(name, Qt::CaseInsensitive) == 0 &&
        QFile::exists(m_keptPath)) {
        lastExtractedPath = m_keptPath;
        return m_keptPath;
    }
    if (!openProject()) return kMissingMember;
    const int place = findProjectMember(name);
    QString result = place < 0 ? QString() : extract(m_project, place);
    closeProject();
    if (result.isEmpty()) return kMissingMember;
    lastExtractedPath = result;
    return result;
}

std::optional<QByteArray>
ProjectStorage::readProjectMember(const QString& name, int64_t maxBytes,
                                  std::optional<ArchiveMemberIdentity>* identity) {
    // Cleared first, so that a failed read leaves the caller no identity from an earlier one.
    if (identity != nullptr) identity->reset();
    const QString keptName = m_keptName;
    // A kept member is left to extractProjectMember, which hands out the kept file; its name
    // therefore stays set here, while a request for any other name ends the keeping.
    if (!keptName.isEmpty() && keptName.compare(name, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    m_keptName.clear();
    if (!openProject()) return std::nullopt;
    const int place = findProjectMember(name);
    const auto info = place < 0 ? std::nullopt : m_project.GetFileInfo(place);
    std::optional<QByteArray> bytes;
    if (info && isSafeMemberName(info->FileName())) {
        bytes = m_project.readMember(place, maxBytes);
        if (bytes) removeExtractedCopy(info->FileName());
        // Must come before closeProject, because a closed archive gives no identity.
        if (bytes && identity != nullptr) *identity = m_project.memberIdentity(place);
    }
    closeProject();
    return bytes;
}

std::optional<ArchiveMemberIdentity> ProjectStorage::projectMemberIdentity(const QString& name) {
    const std::vector<ArchiveMemberIdentity> found = projectMemberIdentities({name});
    if (found.empty()) return std::nullopt;
    return found.front();
}

// All names are looked up in one opening. Names not found are left out, so results do not line up
// with the names: for A, B, C with B missing, C is at position 1.
std::vector<ArchiveMemberIdentity>
ProjectStorage::projectMemberIdentities(const QStringList& names) {
    std::vector<ArchiveMemberIdentity> found;
    if (!openProject()) return found;
    for (const QString& name : names) {
        const int place = findProjectMember(name);
        const auto info = place < 0 ? std::nullopt : m_project.GetFileInfo(place);
        if (!info || !isSafeMemberName(info->FileName())) continue;
        if (auto identity = m_project.memberIdentity(place)) found.push_back(std::move(*identity));
    }
    closeProject();
    return found;
}

QString ProjectStorage::extractProjectMemberKept(const QString& name) {
    const QString path = extractProjectMember(name);
    if (path != kMissingMember) {
        // Set only after the extraction, because extractProjectMember clears the kept name as it
        // starts.
        m_keptName = name;
        m_keptPath = path;
    }
    return path;
}

void ProjectStorage::OpenButtonPack(const QString& path) {
    // Cleared before the opening is tried, so a pack that cannot be opened leaves an empty list.
    buttonPackMembers.Clear();
    m_buttonPack.setFileName(path);
    if (!m_buttonPack.OpenArchive()) return;
    listInto(m_buttonPack, buttonPackMembers);
    m_buttonPack.CloseArchive();
}

QString ProjectStorage::extractButtonPackMember(const QString& name) {
    if (!m_buttonPack.OpenArchive()) return kMissingMember;
    const int place = find(m_buttonIndex, buttonPackMembers, name, true);
    const QString result = place < 0 ? QString() : extract(m_buttonPack, place);
    m_buttonPack.CloseArchive();
    return result.isEmpty() ? kMissingMember : result;
}

bool ProjectStorage::OpenResourcePack(const QString& name) {
    m_resourcePack.setFileName(PathResolver::applicationFolderWithSeparator() + name);
    if (!m_resourcePack.OpenArchive()) return false;
    // Cleared only once the pack is open; a failed opening leaves the earlier names listed.
    resourcePackMembers.Clear();
    listInto(m_resourcePack, resourcePackMembers);
    m_resourcePack.CloseArchive();
    return true;
}

// A miss gives an empty string here, not kMissingMember as in the project and button pack
// look-ups.
QString ProjectStorage::extractResourcePackMember(const QString& name) {
    if (!m_resourcePack.OpenArchive()) return {};
    const int place = find(m_resourceIndex, resourcePackMembers, name, false);
    const QString result = place < 0 ? QString() : extract(m_resourcePack, place);
    m_resourcePack.CloseArchive();
    return result;
}

QString ProjectStorage::extractPackReference(const QString& reference) {
    const auto parsed = PackReference::parse(reference);
    // Each reference opens and lists its pack anew, so resourcePackMembers afterwards holds the
    // names of that pack.
    if (!parsed || !OpenResourcePack(parsed->packName)) return {};
    return extractResourcePackMember(parsed->memberName);
}

} // namespace korvane
