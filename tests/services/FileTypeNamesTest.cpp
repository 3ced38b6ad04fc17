/*
 * Checks how a file extension becomes a readable type name. The cases show three sources: a class
 * registered in the registry store, the MIME database, and the extension itself followed by "
 * File". The registry tests first store their keys through RegistryFunctions, and FileTypeNames
 * then reads them back.
 */
#include "services/FileTypeNames.h"

#include "services/RegistryFunctions.h"
#include "services/TempRegistryHome.h"

#include <QMimeDatabase>

using namespace korvane;

namespace {
class FileTypeNamesTest : public test::TempRegistryHomeTest {};
} // namespace

TEST_F(FileTypeNamesTest, FileTypeNameFromTheMimeDatabase) {
    // The text is taken from the installed database, since its wording varies with language and
    // version.
    const QString expected =
        QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(FileTypeNames::FileTypeName(QStringLiteral(".txt")), expected);
    EXPECT_EQ(FileTypeNames::FileTypeName(QStringLiteral(".TXT")), expected);
    EXPECT_EQ(FileTypeNames::FileTypeName(QStringLiteral(".png")),
              QMimeDatabase().mimeTypeForName(QStringLiteral("image/png")).comment());
}

TEST_F(FileTypeNamesTest, UnknownExtensions) {
    EXPECT_EQ(FileTypeNames::FileTypeName(QStringLiteral(".zzz")), QStringLiteral(".zzz File"));
    EXPECT_EQ(FileTypeNames::FileTypeName(QStringLiteral(".xyz123")),
              QStringLiteral(".xyz123 File"));
    EXPECT_EQ(FileTypeNames::FileTypeName(QString()), QStringLiteral(" File"));
}

TEST_F(FileTypeNamesTest, ClassesRegisteredInTheStore) {
    RegistryFunctions reg;
    // The lookup takes two steps: the default value of .kvn names the class, and the default value
    // of that class's key holds the description.
    ASSERT_TRUE(reg.SetStringValue(QStringLiteral("HKEY_CLASSES_ROOT\\.kvn"), QString(),
                                   QStringLiteral("Korvane.Project")));
    ASSERT_TRUE(reg.SetStringValue(QStringLiteral("HKEY_CLASSES_ROOT\\Korvane.Project"), QString(),
                                   QStringLiteral("Korvane project")));
    EXPECT_EQ(FileTypeNames::FileTypeName(QStringLiteral(".kvn")),
              QStringLiteral("Korvane project"));
    // A class without a description: the extension's name.
    ASSERT_TRUE(reg.SetStringValue(QStringLiteral("HKEY_CLASSES_ROOT\\.kvx"), QString(),
                                   QStringLiteral("NoSuchClass")));
    EXPECT_EQ(FileTypeNames::FileTypeName(QStringLiteral(".kvx")), QStringLiteral(".kvx File"));
}

TEST_F(FileTypeNamesTest, ReadClassesRootValue) {
    RegistryFunctions reg;
    ASSERT_TRUE(reg.SetStringValue(QStringLiteral("HKEY_CLASSES_ROOT\\Thing"),
                                   QStringLiteral("Named"), QStringLiteral("  kept as stored  ")));
    ASSERT_TRUE(
        reg.SetDWordValue(QStringLiteral("HKEY_CLASSES_ROOT\\Thing"), QStringLiteral("Number"), 7));
    // Key and value names ignore case, and the blanks around the text stay.
    EXPECT_EQ(FileTypeNames::ReadClassesRootValue(QStringLiteral("Thing"), QStringLiteral("named")),
              QStringLiteral("  kept as stored  "));
    EXPECT_EQ(
        FileTypeNames::ReadClassesRootValue(QStringLiteral("thing"), QStringLiteral("Number")),
        QStringLiteral("7"));
    // Thing exists but has no default value; that reads the same as a missing key.
    EXPECT_EQ(FileTypeNames::ReadClassesRootValue(QStringLiteral("Thing"), QString()), QString());
    EXPECT_EQ(FileTypeNames::ReadClassesRootValue(QStringLiteral("Nothing"), QString()), QString());
    // The path holds two backslashes in a row, so one key name in it is empty.
    EXPECT_EQ(FileTypeNames::ReadClassesRootValue(QStringLiteral("a\\\\b"), QString()), QString());
    // The test stored nothing for .txt, yet its default value is answered.
    EXPECT_EQ(FileTypeNames::ReadClassesRootValue(QStringLiteral(".txt"), QString()),
              QStringLiteral("text/plain"));
}
