/*
 * Maps six kinds of path under a size limit, checking both the success flag and the bytes then
 * exposed.
 */
#include "core/MappedFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(MappedFile, GivesTheBytesOfAFileWithinItsLimit) {
    TempFolder dir;
    // The 19-byte line repeated 1000 times is 19,000 bytes, well under the 1,048,576 of 1 << 20.
    const QByteArray content = QByteArray("\"obj2\",\"1\",\"caf\xe9\"\r\n").repeated(1000);
    const struct {
        const char* what;
        QString path;
        qint64 maxBytes;
        // An empty file maps with success, so this flag alone tells it from a refusal, whose bytes
        // are empty too.
        bool mapped;
        QByteArray bytes;
    } cases[] = {
        {"a file", dir.write("page.esr", content), 1 << 20, true, content},
        {"a file of the limit", dir.write("limit.esr", content), content.size(), true, content},
        {"an empty file", dir.write("empty.esr", ""), 1 << 20, true, ""},
        {"a file over the limit", dir.write("over.esr", content), content.size() - 1, false, ""},
        {"a missing file", dir.file("missing.esr"), 1 << 20, false, ""},
        {"a folder", dir.path(), 1 << 20, false, ""},
    };
    for (const auto& c : cases) {
        MappedFile file;
        EXPECT_EQ(file.map(c.path, c.maxBytes), c.mapped) << c.what;
        EXPECT_EQ(file.bytes(), c.bytes) << c.what;
    }
}
