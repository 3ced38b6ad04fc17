#include "storage/ProjectStorage.h"

#include "core/ExtractionFolder.h"
#include "core/PathResolver.h"
#include "storage/PackReference.h"

#include <QFile>

namespace korvane {

ProjectStorage::ProjectStorage() {
    // The lookups keep an index of each list; any change of a list makes its index stale.
    projectMembers.setChangeHandler([this] { m_projectIndex.stale = true; });
    buttonPackMembers.setChangeHandler([this] { m_buttonIndex.stale = true; });
    resourcePackMembers.setChangeHandler([this] { m_resourceIndex.stale = true; });
}

void ProjectStorage::listInto(ArchiveFile& archive, ListModel& list, ListModel* pages) {
    // A damaged header may claim billions of entries: the listing ends at the first entry that
    // cannot be read, and at the list's capacity.
    for (int32_t i = 0; i < archive.FileCount(); ++i) {
        const auto info = archive.GetFileInfo(i);
        if (!info || !list.AddItem(info->FileName())) break;
        if (pages != nullptr && info->FileName().endsWith(QStringLiteral("esr")))
            pages->AddItem(info->FileName());
    }
}

bool ProjectStorage::OpenProjectArchive() {
    m_project.setFileName(PathResolver::applicationFolderWithSeparator() +
                          QStringLiteral("Korvane.dat"));
    m_project.OpenArchive();
    projectMembers.Clear();
    pageFiles.Clear();
    if (m_project.FileCount() <= 0) {
        m_project.CloseArchive();
        return false;
    }
    listInto(m_project, projectMembers, &pageFiles);
    m_project.CloseArchive();
    return true;
}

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

QString ProjectStorage::extract(ArchiveFile& archive, int place) {
    const auto info = archive.GetFileInfo(place);
    if (!info || !isSafeMemberName(info->FileName())) return {};
    const QString folder = ExtractionFolder::ensure();
    const QString target =
        (folder.isEmpty() ? ExtractionFolder::path() : folder) + info->FileName();
    if (folder.isEmpty())
        return target; // a refused folder is never written into; the caller's use of it fails
    // An older copy of the name goes first, read-only or not (removing needs no write access).
    QFile::remove(target);
    archive.extractToNativePath(place, target);
    return target;
}

QString ProjectStorage::extractProjectMember(const QString& name) {
    if (!m_project.OpenArchive()) return kMissingMember;
    const int place = find(m_projectIndex, projectMembers, name, false);
    QString result = place < 0 ? QString() : extract(m_project, place);
    m_project.CloseArchive();
    if (result.isEmpty()) return kMissingMember;
    lastExtractedPath = result;
    return result;
}

void ProjectStorage::OpenButtonPack(const QString& path) {
    buttonPackMembers.Clear();
    m_buttonPack.setFileName(path);
    if (!m_buttonPack.OpenArchive()) return;
    listInto(m_buttonPack, buttonPackMembers, nullptr);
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
    resourcePackMembers.Clear();
    listInto(m_resourcePack, resourcePackMembers, nullptr);
    m_resourcePack.CloseArchive();
    return true;
}

QString ProjectStorage::extractResourcePackMember(const QString& name) {
    if (!m_resourcePack.OpenArchive()) return {};
    const int place = find(m_resourceIndex, resourcePackMembers, name, false);
    const QString result = place < 0 ? QString() : extract(m_resourcePack, place);
    m_resourcePack.CloseArchive();
    return result;
}

QString ProjectStorage::extractPackReference(const QString& reference) {
    const auto parsed = PackReference::parse(reference);
    if (!parsed || !OpenResourcePack(parsed->packName)) return {};
    return extractResourcePackMember(parsed->memberName);
}

} // namespace korvane
