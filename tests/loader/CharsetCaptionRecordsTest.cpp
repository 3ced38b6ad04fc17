#include "core/AnsiCodepage.h"
#include "loader/ElementSteps.h"
#include "loader/PageBuilder.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

#include "support/ui/ProjectPageTest.h"

#include <QImage>
#include <QStringEncoder>

#include <functional>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

const QString kMeant = QStringLiteral("Привет мир");

// The caption as the page file holds it: the Cyrillic bytes read in the system code page.
QString asRead(const QString& text) {
    QStringEncoder cyrillic("windows-1251");
    const QByteArray bytes = cyrillic.encode(text);
    return AnsiCodepage::decode(bytes);
}

// Records whose font names Cyrillic (204), each with the caption as the page file holds it. The
// tile and the three-picture button take their character set from their array's template.
QStringList cyrillicRecords(const QString& caption) {
    const QString pushFont = "9**qk**Arial**qk**False**qk**False**qk**False**qk**204";
    return {
        record({"obj2", "1", caption, "0", "0", "300", "2400", "", "0", "", "16777215", "",
                "0**qk**0", "9**qk**Arial**qk**False**qk**204"}),
        record({"obj1", "1", caption, "0", "400", "450", "2400", "", "16777215", "0", pushFont, "",
                "", "0"}),
        record({"MacBT", "1", caption, "0", "900", "450", "2400", "", "16777215", "0", pushFont, "",
                "", "0"}),
        record({"lnk", "1", caption, "0", "1400", "300", "2400", "", "", "", "255", "3", "0",
                "9**qk**Arial**qk**False**qk**204"}),
        record({"bsGradientLabel1", "1", caption, "0", "1800", "400", "2400", "", "0", "16711680",
                "9**qk**Arial**qk**204", "0", "0", "0**qk**16777215**qk**0**qk**0**qk**0"}),
        record({"Scroll1", "1", caption, "0", "2300", "400", "2400", "", "0", "", "16777215",
                "False**qk**False", "0**qk**4", "9**qk**Arial**qk**204"}),
        record({"metrodes1", "1", "0", "0", "2800", "900", "2400", "", "1", "", "16711680", "0",
                "0",
                "0**qk**0**qk**4**qk**" + caption +
                    "**qk**0**qk**0**qk**255**qk**57**qk**Arial**qk**False**qk**False**qk**"
                    "**qk**9**qk**1"}),
        record({"imageover", "1", caption, "0", "3800", "450", "2400", "", "0", "16711935",
                "9**qk**Arial", "", ""}),
    };
}

class CharsetCaptionRecordsTest : public ProjectPageTest {
  protected:
    CharsetCaptionRecordsTest() {
        qunsetenv("KORVANE_CODEPAGE");
        AnsiCodepage::reload();
    }

    bool build(const QStringList& records) {
        project.page("1", records);
        return openProject() && buildPage("1");
    }
};

} // namespace

// Every kind that shows a caption in its font shows a Cyrillic caption in Cyrillic letters when
// its font names that character set, exactly as the same letters written in the system's own
// code page show.
TEST_F(CharsetCaptionRecordsTest, EachKindShowsItsCaptionInItsFontsCharacterSet) {
    const QString read = asRead(kMeant);
    ASSERT_NE(read, kMeant);
    window.tiles(0)->setFontCharset(204);
    window.threePictureButtons(0)->setFontCharset(204);
    window.resize(400, 400);
    window.show();
    ASSERT_TRUE(build(cyrillicRecords(read)));

    struct Case {
        const char* kind;
        Control* element;
    };
    const Case cases[] = {
        {"label", window.labels(1)},
        {"push button", window.pushButtons(1)},
        {"candy button", window.candyButtons(1)},
        {"link label", window.links(1)},
        {"gradient label", window.gradientLabels(1)},
        {"scrolling text", window.scrollingTexts(1)},
        {"tile", window.tiles(1)},
        {"three-picture button", window.threePictureButtons(1)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.element, nullptr) << c.kind;
        Control& element = *c.element;
        ASSERT_EQ(element.FontCharset(), 204) << c.kind;
        const QImage shown = element.grab().toImage();
        // The same caption in a font without a character set shows other letters...
        element.setFontCharset(0);
        const QImage plain = element.grab().toImage();
        // ...and the meant letters written in the system's code page are the reference.
        ASSERT_TRUE(ElementSteps::applyProperty(element, "Caption", kMeant)) << c.kind;
        const QImage meant = element.grab().toImage();
        EXPECT_TRUE(plain != meant) << c.kind << ": the caption does not show";
        EXPECT_TRUE(shown == meant) << c.kind << " shows other letters";
    }
}

// A combo list's entries are shown in its font's character set in both of its faces.
TEST_F(CharsetCaptionRecordsTest, ComboListEntriesShowInTheListsCharacterSet) {
    const QString read = asRead(kMeant);
    QStringEncoder system(AnsiCodepage::name().constData());
    const QByteArray first = system.encode(read + "##qk##one\r\nPlain##qk##two\r\n");
    project.member("1cmb1.cmb", first);
    const QByteArray second = system.encode(read + "*#DES#*" + read + "##qk##three\r\n");
    project.member("1cmb2.cmb", second);
    ASSERT_TRUE(build({
        record({"ComboBox", "1", "False", "0", "0", "300", "2400", "", "0", "16777215", "Arial",
                "9", "False", "False**qk**204"}),
        record({"ComboBox", "2", "True", "0", "400", "1500", "2400", "", "0", "16777215", "Arial",
                "9", "False", "False**qk**204**qk**255**qk**0**qk**65280"}),
    }));
    RecordKinds::fillComboLists(window);

    const ComboList& combo = *window.comboLists(1);
    EXPECT_EQ(combo.entryText(0).toStdString(), kMeant.toStdString());
    EXPECT_EQ(combo.entryText(1).toStdString(), "Plain");
    const PictureList& rows = window.comboLists(2)->pictureList();
    ASSERT_EQ(rows.ListCount(), 1);
    EXPECT_EQ(rows.Caption(1).toStdString(), kMeant.toStdString());
}
