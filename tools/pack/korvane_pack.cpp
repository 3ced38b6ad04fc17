// korvane-pack: builds a project archive from files in the order given, and lists one.
//
//   korvane-pack create ARCHIVE FILE...   members are named after the files (without folders)
//   korvane-pack list ARCHIVE             prints "name<TAB>length" per member, in order

#include "storage/ArchiveFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

using korvane::ArchiveFile;

namespace {

// Returns 2, which main passes on as the exit code, so a caller can tell a wrong command line from
// a failed run, which gives 1.
int usage() {
    QTextStream(stderr) << "usage: korvane-pack create ARCHIVE FILE...\n"
                           "       korvane-pack list ARCHIVE\n";
    return 2;
}

int create(const QString& archivePath, const QStringList& files) {
    QTextStream err(stderr);
    // All inputs are checked before CreateArchive runs, so a mistyped name or a folder ends the
    // run before the archive is touched.
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile()) {
            err << "korvane-pack: not a file: " << file << '\n';
            return 1;
        }
    }
    ArchiveFile archive;
    archive.setFileName(QFileInfo(archivePath).absoluteFilePath());
    if (!archive.CreateArchive()) {
        err << "korvane-pack: cannot create " << archivePath << '\n';
        return 1;
    }
    for (const QString& file : files) {
        if (!archive.AddFile(QFileInfo(file).absoluteFilePath())) {
            err << "korvane-pack: cannot add " << file << '\n';
            return 1;
        }
    }
    // The result is held until after CloseArchive, so the archive is closed whether or not the
    // header was written.
    const bool ok = archive.UpdateHeader();
    archive.CloseArchive();
    if (!ok) {
        err << "korvane-pack: cannot write the header of " << archivePath << '\n';
        return 1;
    }
    return 0;
}

int list(const QString& archivePath) {
    ArchiveFile archive;
    archive.setFileName(QFileInfo(archivePath).absoluteFilePath());
    // The isFile test comes first, so OpenArchive is not called for a missing path or a folder.
    if (!QFileInfo(archivePath).isFile() || !archive.OpenArchive()) {
        QTextStream(stderr) << "korvane-pack: cannot read " << archivePath << '\n';
        return 1;
    }
    QTextStream out(stdout);
    for (int32_t i = 0; i < archive.FileCount(); ++i) {
        const auto info = archive.GetFileInfo(i);
        // Stops at the first unreadable entry with exit code 1; lines for earlier entries are
        // still printed.
        if (!info) {
            QTextStream(stderr) << "korvane-pack: entry " << i << " cannot be read\n";
            return 1;
        }
        out << info->FileName() << '\t' << info->FileLength() << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // For "create a.bin x y", args holds four items and mid(2) passes x and y. With no files the
    // list is empty, both loops in create are skipped and the archive gets no members.
    if (args.size() >= 2 && args[0] == u"create") return create(args[1], args.mid(2));
    if (args.size() == 2 && args[0] == u"list") return list(args[1]);
    return usage();
}
