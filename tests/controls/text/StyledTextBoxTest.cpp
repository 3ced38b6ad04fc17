/*
 * Exercises a text box that holds several inner Qt edit widgets and shows one of them at a time,
 * picked by the scroll bar, multi-line and password settings. The tests change settings or type
 * into an inner widget, then compare the Text property with what the shown widget holds. The two
 * can differ on purpose: the widget may show the text in another character set or hold only part
 * of it, while Text gives back the whole as written. Further tests cover the frame, the property
 * bag and the wrapping of very long words.
 */
#include "controls/text/StyledTextBox.h"
#include "controls/text/LongWordWrap.h"
#include "core/AnsiCodepage.h"
#include "support/ui/WordWrapWatch.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/Twips.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Move takes twips, so the pixel sizes the tests reason in are converted first. The box is also
// shown, which lets the inner widgets get their real geometry.
void sizeTo(StyledTextBox& box, int w, int h) {
    box.Move(0, 0, float(Twips::fromPixels(w)), float(Twips::fromPixels(h)));
    box.show();
}

// The setters run bars first and multi-line second, so a later MultiLine(false) must not undo what
// the bars demand.
TEST(StyledTextBoxTest, SettingsSelectTheShownBox) {
    struct Case {
        int16_t bars;
        bool multi;
        int shown;
        bool multiAfter;
    };
    // With no bars the flag alone chooses: false gives box 1, true gives box 0. Bars 1 to 3 give
    // box 2 to 4 and MultiLine reads true although false was set. A value such as 7 matches no
    // box, so the index is -1 and MultiLine stays false.
    const Case cases[] = {{0, false, 1, false}, {0, true, 0, true},  {1, false, 2, true},
                          {2, false, 3, true},  {3, false, 4, true}, {7, false, -1, false}};
    for (const Case& c : cases) {
        StyledTextBox box;
        sizeTo(box, 120, 30);
        box.setScrollBars(c.bars);
        box.setMultiLine(c.multi);
        EXPECT_EQ(box.shownBox(), c.shown) << c.bars << "/" << c.multi;
        EXPECT_EQ(box.MultiLine(), c.multiAfter) << c.bars << "/" << c.multi;
    }
}

TEST(StyledTextBoxTest, FrameCornersAndBoxPlacement) {
    StyledTextBox box;
    sizeTo(box, 120, 30);
    // The inner box leaves 3 pixels at each side and 2 at top and bottom: 120 - 6 = 114 wide and
    // 30 - 4 = 26 high.
    EXPECT_EQ(box.box(1)->geometry(), QRect(3, 2, 114, 26));
    const QImage image = box.grab().toImage();
    // The alpha byte is masked off on both sides so that only red, green and blue are compared.
    auto at = [&](int x, int y) { return image.pixelColor(x, y).rgb() & 0xFFFFFF; };
    auto rgb = [](int32_t ole) { return OleColor::toQColor(ole).rgb() & 0xFFFFFF; };
    EXPECT_EQ(at(1, 1), rgb(StyledTextBox::kCornerDark));
    EXPECT_EQ(at(0, 1), rgb(StyledTextBox::kCornerLight));
    EXPECT_EQ(at(1, 0), rgb(StyledTextBox::kCornerLight));
    EXPECT_EQ(at(60, 0), rgb(StyledTextBox::kFrameColour));
    EXPECT_EQ(at(119, 15), rgb(StyledTextBox::kFrameColour));
    // In a box of 120 by 30 the last pixel is (119, 29). Just the four outermost corner pixels are
    // tested as cut away; (1, 1) belongs to the box and carries the dark corner colour.
    for (const QPoint& p : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 29), QPoint(119, 29)})
        EXPECT_FALSE(box.mask().contains(p)) << p.x() << "," << p.y();
    EXPECT_TRUE(box.mask().contains(QPoint(1, 1)));
}

TEST(StyledTextBoxTest, AlignmentRuleAndMaxLengthRounding) {
    StyledTextBox box;
    box.setScrollBars(1);
    // Alignment 2 does not go with bars of 1, so setting it moves the bars to 2 and the shown box
    // from 2 to 3. The rule acts when the alignment is set: asking for bars of 1 afterwards is
    // accepted again.
    box.setAlignment(2);
    EXPECT_EQ(box.ScrollBars(), 2);
    EXPECT_EQ(box.shownBox(), 3);
    box.setScrollBars(1);
    EXPECT_EQ(box.shownBox(), 2);
    EXPECT_FALSE(box.setAlignment(3));
    // A limit with a fraction is rounded half to even, so 2.5 becomes 2 and 3.5 becomes 4. The
    // limit of 4 then cuts the eight letters to "abcd".
    box.setmaxLength(2.5f);
    EXPECT_EQ(box.maxLength(), 2.0f);
    box.setmaxLength(3.5f);
    EXPECT_EQ(box.maxLength(), 4.0f);
    box.setText("abcdefgh");
    EXPECT_EQ(box.Text(), "abcd");
}

// Reads the widget itself and not the Text property, so a test can tell what the user sees from
// what the program gets. A shown box that is not a QLineEdit is taken for a QTextEdit without a
// check, so call this only while a box is shown, and extend it if another kind of widget is added.
QString shownText(const StyledTextBox& box) {
    const QWidget* shown = box.box(box.shownBox());
    if (auto* line = qobject_cast<const QLineEdit*>(shown)) return line->text();
    return static_cast<const QTextEdit*>(shown)->toPlainText();
}

TEST(StyledTextBoxTest, TypedTextFollowsTheShownBoxAndEnterIsReported) {
    StyledTextBox box;
    sizeTo(box, 120, 30);
    std::vector<int> codes;
    box.KeyDown = [&](int16_t& code, int16_t&) { codes.push_back(code); };
    // Setting the text on the inner line edit stands in for typing, since it bypasses the box's
    // own setText and must still reach Text.
    auto* line = static_cast<QLineEdit*>(box.box(1));
    line->setText("hello");
    EXPECT_EQ(box.Text(), "hello");
    // Whichever box the settings show next carries what was typed.
    for (int16_t bars : {1, 2, 3, 0}) {
        // From box 1 the rounds pass through boxes 2, 3, 4 and 0, so each one moves the text to a
        // different widget. The multi-line flag is switched on for the last round alone, because
        // without bars it is what selects box 0.
        box.setScrollBars(bars);
        box.setMultiLine(bars == 0);
        EXPECT_EQ(box.textBox(), box.shownBox()) << bars;
        EXPECT_EQ(shownText(box), "hello") << bars;
        EXPECT_EQ(box.Text(), "hello") << bars;
    }
    box.setScrollBars(0);
    box.setMultiLine(false);
    // Box 1 is the shown line edit and box 4 is hidden by now; Return sent to either must reach
    // KeyDown as code 13.
    for (int i : {1, 4}) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(box.box(i), &enter);
    }
    EXPECT_EQ(codes, (std::vector<int>{13, 13}));
}

// "Привет, мир" as a page file written in windows-1251 reads in the system code page.
QString cyrillicAsRead() {
    // The same bytes are written in one code page and read in another. For example "П" is byte CF
    // in windows-1251, which windows-1252 reads as "Ï".
    QStringEncoder cp1251("windows-1251");
    const QByteArray bytes = cp1251.encode(QStringLiteral("Привет, мир"));
    return AnsiCodepage::decode(bytes);
}

TEST(StyledTextBoxTest, TextShowsInTheFontsCharacterSetAndIsGivenBackAsWritten) {
    // The expected strings depend on the default code page, so the variable is cleared and then
    // reloaded before any text is decoded.
    qunsetenv("KORVANE_CODEPAGE");
    AnsiCodepage::reload();
    // Both orders are tried because a change of character set must also show again the text the
    // box already holds, not just affect the next one set.
    for (const bool charsetFirst : {true, false}) {
        SCOPED_TRACE(charsetFirst);
        StyledTextBox box;
        sizeTo(box, 200, 30);
        if (charsetFirst) box.setFontCharset(204);
        box.setText(cyrillicAsRead());
        if (!charsetFirst) box.setFontCharset(204);
        EXPECT_EQ(shownText(box), QStringLiteral("Привет, мир"));
        // Text stays in the misread form the page supplied, whatever the widget shows, so the
        // program gets back exactly what it set.
        EXPECT_EQ(box.Text(), cyrillicAsRead());
    }
    // What is typed in Cyrillic reads as the page's own text would.
    StyledTextBox box;
    sizeTo(box, 200, 30);
    box.setFontCharset(204);
    static_cast<QLineEdit*>(box.box(1))->setText(QStringLiteral("Привет, мир"));
    EXPECT_EQ(box.Text(), cyrillicAsRead());
    // The default character set shows the text as it stands.
    box.setFontCharset(0);
    EXPECT_EQ(shownText(box), cyrillicAsRead());
}

TEST(StyledTextBoxTest, AMultiLineBoxOpensAtTheStartOfItsText) {
    StyledTextBox box;
    sizeTo(box, 120, 40);
    box.setScrollBars(2);
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QString("line %1").arg(i);
    box.setText(lines.join("\r\n"));
    // Pending layout and scrolling have to run first, or the scroll bar could be read before its
    // range is settled.
    QCoreApplication::processEvents();
    ASSERT_EQ(box.shownBox(), 3);
    EXPECT_EQ(static_cast<QTextEdit*>(box.box(3))->textCursor().position(), 0);
    const QScrollBar* bar = static_cast<QTextEdit*>(box.box(3))->verticalScrollBar();
    // Without this the check on the value would prove nothing, since a bar with no range is at 0
    // anyway.
    EXPECT_GT(bar->maximum(), 0) << "the text is longer than the box";
    EXPECT_EQ(bar->value(), 0);
}

TEST(StyledTextBoxTest, PasswordCharacterHidesTextInEveryShownBox) {
    for (int16_t bars : {0, 1, 2, 3}) {
        StyledTextBox box;
        sizeTo(box, 120, 60);
        box.setScrollBars(bars);
        box.setMultiLine(true);
        box.setPasswordChar("*");
        box.setText("secret");
        const int shown = box.shownBox();
        // A password character overrides both the bars and the multi-line flag and brings up box
        // 1. QTextEdit has no echo mode, so the line edit is the widget that can hide the
        // characters.
        ASSERT_EQ(shown, 1) << bars;
        EXPECT_EQ(static_cast<QLineEdit*>(box.box(shown))->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box.Text(), "secret");
    }
}

TEST(StyledTextBoxTest, BagLosesTheTextAndKeepsTheSettings) {
    StyledTextBox box;
    box.setText("typed");
    box.setBackColor(0x00FF00);
    box.setScrollBars(2);
    PropertyBag bag;
    box.writeProperties(bag);
    // The copy therefore starts with an empty text although its colour and bars come back.
    EXPECT_FALSE(bag.contains("Text"));
    StyledTextBox copy;
    copy.readProperties(bag);
    EXPECT_EQ(copy.Text(), "");
    EXPECT_EQ(copy.BackColor(), 0x00FF00);
    EXPECT_EQ(copy.ScrollBars(), 2);
}

// Every setting goes into the bag once under its own key, comes back from it whole, and a
// setting returned to its default leaves the bag again when the box is written over it.
TEST(StyledTextBoxTest, BagKeepsOneValuePerKeyAndRoundTrips) {
    StyledTextBox box;
    box.setForeColor(0x0000FF);
    box.setmaxLength(12);
    box.setLocked(true);
    box.setBoxesEnabled(false);
    box.setMultiLine(true);
    box.setScrollBars(2);
    box.setBackColor(0x00FF00);
    box.setAlignment(2);
    box.setPasswordChar("#");
    box.setLinkItem("item");
    StdFont font = box.Font();
    font.setName("Arial");
    font.setSize(12);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStrikethrough(true);
    box.setFont(font);

    PropertyBag bag;
    box.writeProperties(bag);
    const struct {
        const char* key;
        QVariant value;
    } stored[] = {{"ForeColor", 0x0000FF}, {"MaxLength", 12},   {"Locked", true},
                  {"Enabled", false},      {"MultiLine", true}, {"ScrollBars", 2},
                  {"BackColor", 0x00FF00}, {"Alignment", 2},    {"PasswordChar", "#"},
                  {"LinkItem", "item"},    {"FontBold", true},  {"FontItalic", true},
                  {"FontName", "Arial"},   {"FontSize", 12.0f}, {"FontStrikethru", true},
                  {"FontUnderline", true}};
    // Comparing as strings ignores the stored number type: 12 as a whole number and 12.0 as a
    // float both read "12".
    for (const auto& entry : stored)
        EXPECT_EQ(bag.ReadProperty(entry.key).toString(), entry.value.toString()) << entry.key;
    // The font is in the bag twice, whole under "Font" and in parts under the keys listed above,
    // and both forms must agree.
    EXPECT_EQ(bag.ReadProperty("Font").value<StdFont>(), font);

    StyledTextBox copy;
    copy.readProperties(bag);
    EXPECT_EQ(copy.ForeColor(), 0x0000FF);
    EXPECT_EQ(copy.maxLength(), 12);
    EXPECT_TRUE(copy.Locked());
    EXPECT_FALSE(copy.boxesEnabled());
    EXPECT_TRUE(copy.MultiLine());
    EXPECT_EQ(copy.ScrollBars(), 2);
    EXPECT_EQ(copy.BackColor(), 0x00FF00);
    EXPECT_EQ(copy.Alignment(), 2);
    EXPECT_EQ(copy.PasswordChar(), "#");
    EXPECT_EQ(copy.LinkItem(), "item");
    EXPECT_EQ(copy.Font(), font);

    // Written again over the same bag at the defaults, only the font and the colour that differ
    // from them stay.
    StyledTextBox plain;
    // The literal does not fit a signed 32-bit int, hence the cast. With this colour the loop
    // below expects the ForeColor key to leave the bag too.
    plain.setForeColor(int32_t(0x80000012));
    plain.writeProperties(bag);
    for (const auto& entry : stored) {
        const QString key = entry.key;
        // Font keys may remain after the second writing, so the font is checked by reading it back
        // instead.
        if (key.startsWith("Font")) continue;
        EXPECT_FALSE(bag.contains(key)) << entry.key;
    }
    StyledTextBox again;
    again.readProperties(bag);
    EXPECT_EQ(again.Font(), plain.Font());
    EXPECT_FALSE(again.Locked());
    EXPECT_EQ(again.PasswordChar(), "");
}

// A text of megabytes: the box holds what a box takes and lays out no more, the rest is kept; the
// whole text comes back, with what the user typed, through every box, and the length limit
// cuts the whole.
TEST(StyledTextBoxTest, AHugeTextIsHeldInPartAndHandedBackWhole) {
    // Fifteen characters repeated 400000 times make a text of 6,000,000.
    const QString text = QStringLiteral("words in a box ").repeated(400000);
    for (int16_t bars : {0, 2}) {
        SCOPED_TRACE(bars);
        StyledTextBox box;
        sizeTo(box, 200, 60);
        box.setScrollBars(bars);
        box.setText(text);
        // The widget holds exactly the limit while Text still returns all six million characters,
        // so the remainder must be kept outside the widget and joined on when read.
        EXPECT_EQ(shownText(box).size(), StyledTextBox::kMaxBoxChars);
        EXPECT_EQ(box.Text(), text);
        // Home puts the cursor before the first character, so the typed letter has to come out
        // ahead of both the part in the widget and the part kept outside it.
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QCoreApplication::sendEvent(box.box(box.shownBox()), &home);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
        QCoreApplication::sendEvent(box.box(box.shownBox()), &press);
        EXPECT_EQ(box.Text(), u'A' + text) << "typed at the start of the text";
        // Bars of 0 become 3 and bars of 2 become 1, so in both rounds the text moves to another
        // widget, together with the typed letter.
        box.setScrollBars(int16_t(3 - bars));
        EXPECT_EQ(box.Text(), u'A' + text) << "after the box shown changed";
        // The cut counts from the start of the joined text: the result is the "A" and the first
        // 99999 characters of the original. The limit stays in force for the next setText.
        box.setmaxLength(100000);
        EXPECT_EQ(box.Text(), (u'A' + text).left(100000));
        box.setText(text);
        EXPECT_EQ(box.Text(), text.left(100000));
    }
}

// A word longer than a line breaks at the line's end in every case; a text holding a word of
// more than a thousand characters wraps anywhere, since laying such a word out word by word
// costs the square of its length, and the box goes back to word wrapping with the next text,
// without laying the long word it held out again word by word.
TEST(StyledTextBoxTest, AWordOfThousandsOfCharactersMakesTheBoxWrapAnywhere) {
    const QString longWord(3000, u'C');
    // The order matters, as all cases run on one box. A word of 1024 characters still wraps by
    // words and one of 3000 does not; the short text comes last, right after the long words, to
    // show the mode going back.
    const struct {
        QString text;
        QTextOption::WrapMode wrap;
    } cases[] = {
        {QStringLiteral("words of a usual length ").repeated(200),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {QString(1024, u'C') + QStringLiteral(" and more"),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {QStringLiteral("a few words, then ") + longWord, QTextOption::WrapAnywhere},
        {longWord + u'\n' + longWord, QTextOption::WrapAnywhere},
        {QStringLiteral("short again"), QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    for (int16_t bars : {0, 2}) {
        StyledTextBox box;
        sizeTo(box, 120, 40);
        box.setMultiLine(true);
        box.setScrollBars(bars);
        box.setText(QStringLiteral("made"));
        // With the multi-line flag on, bars of 0 show box 0 and bars of 2 show box 3, both
        // QTextEdit. The pointer and the watch stay tied to this one document, so nothing in the
        // loop may change which box is shown.
        const auto* edit = static_cast<const QTextEdit*>(box.box(box.shownBox()));
        const test::WordWrapWatch watch(*edit->document(), LongWordWrap::kLongestWrappedWord);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text.left(40).toStdString());
            box.setText(c.text);
            EXPECT_EQ(edit->wordWrapMode(), c.wrap);
            EXPECT_EQ(box.Text(), c.text);
            QCoreApplication::processEvents();
            // A range of 0 means no line is wider than the view, even for a word of 3000
            // characters.
            EXPECT_EQ(edit->horizontalScrollBar()->maximum(), 0) << "every line fits the box";
        }
        // Read after all the cases, so it also covers the change from a long text back to a short
        // one, when restoring the mode too early would lay out the old word.
        EXPECT_EQ(watch.wordByWord(), 0) << "a long word was laid out word by word";
    }
}

} // namespace
} // namespace korvane
