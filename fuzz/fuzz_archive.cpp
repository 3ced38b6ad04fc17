// The project archive from a disc: any bytes open, list as far as their entry headers can be
// read, and extract every member that lies inside the file, each copy exactly its stored length.
#include "FuzzWorkspace.h"
#include "core/ExtractionFolder.h"
#include "storage/ArchiveFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const auto& workspace = fuzz::FuzzWorkspace::instance();
    const QString path = workspace.writeFile(QStringLiteral("archive.dat"), data, size);
    const QString folder = ExtractionFolder::ensure();
    if (folder.isEmpty()) std::abort();

    ArchiveFile archive;
    archive.setFileName(path);
    if (!archive.OpenArchive()) return 0;
    for (int32_t i = 0; i < archive.FileCount(); ++i) {
        const ArchiveFile::Entry* entry = archive.entryAt(i);
        if (entry == nullptr) break;
        // What the walk found lies where it says: the header before the data, inside the file.
        if (entry->dataLength < 0 || entry->headerOffset < 0 ||
            entry->dataOffset <= entry->headerOffset)
            std::abort();
        const auto info = archive.GetFileInfo(i);
        if (!info || info->FileName() != entry->name || info->length() != entry->dataLength)
            std::abort();
        const QString target = folder + QStringLiteral("member");
        QFile::remove(target);
        const bool whole = entry->dataOffset + entry->dataLength <= int64_t(size);
        const bool extracted = archive.extractToNativePath(i, target);
        if (extracted != whole) std::abort();
        if (extracted && entry->dataLength > 0 && QFileInfo(target).size() != entry->dataLength)
            std::abort();
    }
    // Extracting everything writes only plain names into the folder.
    archive.ExtractAll(folder);
    archive.CloseArchive();
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (!isSafeMemberName(name)) std::abort();
    workspace.clearExtractions();
    return 0;
}
