/*
 * Registers a font file under a family name that is not installed and checks that a label's text
 * is really drawn with it.
 */
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/WidgetPlatformServices.h"

#include "support/TestSupport.h"
#include "support/ui/RenamedFont.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

using namespace korvane;

// A project font is usable by the program's text once the platform services register it.
TEST(ProjectFont, RegisteredFontServesALabel) {
    const QByteArray font = test::renamedFont("Korvane Tst");
    ASSERT_FALSE(font.isEmpty()) << "the test needs an installed DejaVu Sans (scripts/setup)";
    // Without this check, an installed font of the same name would let the later ones pass with
    // nothing registered.
    ASSERT_FALSE(QFontDatabase::families().contains("Korvane Tst"));
    test::TempFolder folder;
    const QString path = folder.write("korvane-test.ttf", font);

    WidgetPlatformServices services;
    ASSERT_TRUE(services.registerFont(path));
    EXPECT_TRUE(QFontDatabase::families().contains("Korvane Tst"));

    Form form;
    auto* label = new Label(&form);
    label->setFontName("Korvane Tst");
    // QFontInfo tells the family actually matched; the label's own font would repeat the requested
    // name even when another font stood in for it.
    EXPECT_EQ(QFontInfo(label->font()).family(), "Korvane Tst");
    EXPECT_FALSE(services.registerFont(folder.write("broken.ttf", "not a font")));
}
