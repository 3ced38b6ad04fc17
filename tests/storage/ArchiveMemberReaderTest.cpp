#include "storage/ArchiveMemberReader.h"

#include "core/PathResolver.h"
#include "storage/ProjectStorage.h"
#include "support/ArchiveBuilder.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class ArchiveMemberReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PathResolver::setApplicationFolder(app.path());
        ASSERT_TRUE(buildArchive(
            app.file("Korvane.dat"),
            {{"sys1 .esr", "page"}, {"a.pic", "first picture"}, {"b.pic", "first picture"}}));
        ASSERT_TRUE(storage.OpenProjectArchive());
    }

    ScopedRuntimeDir runtime;
    TempFolder app;
    ProjectStorage storage;
};

} // namespace

// A member is found by name once on the interface thread; its identity then reads it on a
// descriptor of its own. Members of equal content are told apart by place, and the identity
// read with the member's bytes is the one looked up without them.
TEST_F(ArchiveMemberReaderTest, IdentitiesReadTheirMembers) {
    const auto a = storage.projectMemberIdentity("A.PIC");
    const auto b = storage.projectMemberIdentity("b.pic");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(*a == *b) << "the same bytes in two members are two members";
    EXPECT_NE(qHash(*a), qHash(*b));
    std::optional<ArchiveMemberIdentity> readIdentity;
    EXPECT_EQ(storage.readProjectMember("a.pic", 100, &readIdentity), QByteArray("first picture"));
    EXPECT_EQ(readIdentity, a);

    ArchiveMemberReader reader;
    ASSERT_TRUE(reader.open(*a));
    EXPECT_EQ(reader.read(*a, 100), QByteArray("first picture"));
    EXPECT_EQ(reader.read(*b, 100), QByteArray("first picture"));
    EXPECT_EQ(reader.read(*a, 12), std::nullopt) << "longer than asked for";

    EXPECT_EQ(storage.projectMemberIdentity("missing.pic"), std::nullopt);
}

// Ranges that do not lie in the file, and identities of another file or of the same file before
// it changed, read nothing.
TEST_F(ArchiveMemberReaderTest, RefusesWhatIsNotAMemberOfTheOpenedFile) {
    const auto a = storage.projectMemberIdentity("a.pic");
    ASSERT_TRUE(a);
    ArchiveMemberReader reader;
    ASSERT_TRUE(reader.open(*a));
    struct Case {
        const char* name;
        int64_t offset;
        int64_t length;
    };
    const int64_t size = a->archive.size;
    for (const Case& c : {Case{"past the end", size - 3, 4}, Case{"after the end", size + 10, 1},
                          Case{"negative offset", -1, 2}, Case{"negative length", 0, -1},
                          Case{"overflowing", INT64_MAX - 2, 8}}) {
        ArchiveMemberIdentity bad = *a;
        bad.dataOffset = c.offset;
        bad.dataLength = c.length;
        EXPECT_EQ(reader.read(bad, INT64_MAX), std::nullopt) << c.name;
    }
    ArchiveMemberIdentity other = *a;
    other.archivePath += "x";
    EXPECT_EQ(reader.read(other, 100), std::nullopt);

    // The file changes: its stamp is another, so the old identity opens no reader and the
    // member's new identity differs.
    QFile file(a->archivePath);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("more");
    file.close();
    ArchiveMemberReader afterChange;
    EXPECT_FALSE(afterChange.open(*a));
    EXPECT_EQ(afterChange.read(*a, 100), std::nullopt);
    const auto changed = storage.projectMemberIdentity("a.pic");
    ASSERT_TRUE(changed);
    EXPECT_FALSE(*changed == *a);
}
