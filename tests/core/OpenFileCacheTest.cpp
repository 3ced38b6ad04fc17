#include "core/OpenFileCache.h"
#include "core/BinaryFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace korvane {
namespace {

int openFilesOfTheProcess() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// The span of the whole file at path, as a reader records it when it first reads the file.
FileSpan spanOf(const QString& path, int64_t offset = 0, int64_t length = -1) {
    BinaryFile file;
    EXPECT_TRUE(file.open(path, BinaryFile::Mode::ReadOnly));
    const BinaryFile::Stamp stamp = file.stamp();
    return FileSpan{path, stamp.device, stamp.inode, offset,
                    length < 0 ? stamp.size - offset : length};
}

class OpenFileCacheTest : public ::testing::Test {
  protected:
    OpenFileCacheTest() { OpenFileCache::closeAll(); }
    ~OpenFileCacheTest() override { OpenFileCache::closeAll(); }
    test::TempFolder folder;
};

// However many files are read again, the cache holds a few open, and each read gives the bytes
// of its own file: a file closed to make room is opened again for its next read.
TEST_F(OpenFileCacheTest, ManyFilesAreReadThroughAFewOpenOnes) {
    constexpr int kFiles = 3 * OpenFileCache::kMaxFiles;
    std::vector<FileSpan> spans;
    for (int i = 0; i < kFiles; ++i)
        spans.push_back(
            spanOf(folder.write(QString("f%1").arg(i), "file " + QByteArray::number(i))));
    const int before = openFilesOfTheProcess();
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kFiles; ++i) {
            ASSERT_EQ(OpenFileCache::read(spans[size_t(i)], 0, 100),
                      "file " + QByteArray::number(i));
            EXPECT_LE(openFilesOfTheProcess(), before + OpenFileCache::kMaxFiles);
        }
    EXPECT_EQ(OpenFileCache::openFiles(), OpenFileCache::kMaxFiles);
}

// Reads stay within their span and their file; a file cut short gives what is left, a file
// another has replaced or one that is gone gives nothing, and so does a read outside the span.
TEST_F(OpenFileCacheTest, ReadsGiveOnlyTheSpansOwnBytes) {
    const QString path = folder.write("member", "headerPAYLOADtrailer");
    const FileSpan payload = spanOf(path, 6, 7);
    struct Case {
        int64_t from, count;
        QByteArray expected;
    } const cases[] = {{0, 7, "PAYLOAD"}, {0, 100, "PAYLOAD"}, {3, 2, "LO"},
                       {7, 1, ""},        {-1, 3, ""},         {2, 0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(OpenFileCache::read(payload, c.from, c.count), c.expected) << c.from;

    // Cut short in place: the same file, fewer bytes.
    ASSERT_TRUE(QFile::resize(path, 9));
    EXPECT_EQ(OpenFileCache::read(payload, 0, 7), "PAY");
    OpenFileCache::closeAll();
    EXPECT_EQ(OpenFileCache::read(payload, 0, 7), "PAY") << "opened again: still the same file";

    // Another file put in its place is not read as this one.
    OpenFileCache::closeAll();
    const QString other = folder.write("other", "headerOTHERS!trailer");
    ASSERT_TRUE(QFile::remove(path) && QFile::rename(other, path));
    EXPECT_EQ(OpenFileCache::read(payload, 0, 7), "");
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(OpenFileCache::read(payload, 0, 7), "");
    EXPECT_EQ(OpenFileCache::read(FileSpan(), 0, 7), "");
}

} // namespace
} // namespace korvane
