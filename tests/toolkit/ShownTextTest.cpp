#include "toolkit/ShownText.h"
#include "toolkit/Label.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

const QString kPair = QStringLiteral("\U0001F600");

struct Case {
    const char* name;
    QString text;
    QString shown;
};

} // namespace

// A wrapped text is shown up to its last line that fits and to as many characters as its lines
// can hold; nothing shorter is touched, and a surrogate pair is never split.
TEST(ShownText, LeadingStopsAtTheLinesAndCharactersGiven) {
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"fits", QStringLiteral("one\ntwo"), QStringLiteral("one\ntwo")},
        {"third line left out", QStringLiteral("one\ntwo\nthree"), QStringLiteral("one\ntwo")},
        {"other line breaks count", QStringLiteral("a\u2028b\u2029c"), QStringLiteral("a\u2028b")},
        {"characters", QString(30, u'w'), QString(20, u'w')},
        {"pair across the cut", QString(19, u'd') + kPair, QString(19, u'd')},
        {"pair before the cut", QString(18, u'e') + kPair + u'f', QString(18, u'e') + kPair},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownText::leading(c.text, 2, 20), c.shown) << c.name;
}

// An unwrapped text shows its first lines, each cut to what a line holds.
TEST(ShownText, LinesCutsEachLineAndLeavesOutTheLinesPastTheLast) {
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"fits", QStringLiteral("abc\nde\n"), QStringLiteral("abc\nde\n")},
        {"long first line", QStringLiteral("abcdefg\nhi"), QStringLiteral("abcd\nhi")},
        {"long last line", QStringLiteral("ab\ncdefgh"), QStringLiteral("ab\ncdef")},
        {"lines left out", QStringLiteral("a\nb\nc\nd"), QStringLiteral("a\nb\nc")},
        {"long and left out", QStringLiteral("abcdef\nb\nc\nd"), QStringLiteral("abcd\nb\nc")},
        {"pair at the cut", QStringLiteral("abc") + kPair + QStringLiteral("\nx"),
         QStringLiteral("abc\nx")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownText::lines(c.text, 3, 4), c.shown) << c.name;
}

// The window system's texts: a title is a line, a tip a screenful; a text that fits is the
// same text, not a copy.
TEST(ShownText, TitlesAndTipsOfMegabytesAreCutToWhatAScreenShows) {
    const QString huge(16 << 20, u't');
    EXPECT_EQ(ShownText::line(huge).size(), ShownText::kMaxLineChars);
    EXPECT_EQ(ShownText::screenful(huge).size(), ShownText::kMaxLineChars);
    const QString manyLines = QStringLiteral("line\n").repeated(100000);
    const QString tip = ShownText::screenful(manyLines);
    EXPECT_EQ(tip.count(u'\n'), ShownText::kMaxScreenLines - 1);
    EXPECT_TRUE(manyLines.startsWith(tip));
    const QString small = QString::fromLatin1("Page one");
    EXPECT_TRUE(ShownText::line(small).isSharedWith(small));
    EXPECT_TRUE(ShownText::screenful(small).isSharedWith(small));
}

// An area shows the lines that fit and a part of one more, a character a pixel at most.
TEST(ShownText, AnAreaShowsWhatItsSizeHolds) {
    const QString text = QString(100000, u'a');
    EXPECT_EQ(ShownText::inArea(text, 99, 40, 20).size(), 3 * 100);
    EXPECT_EQ(ShownText::inArea(text, 0, 0, 20).size(), 1);
    // Sizes past the largest control count as the largest.
    EXPECT_EQ(ShownText::inArea(QString(1 << 26, u'a'), 1 << 20, 1 << 20, 1).size(),
              qsizetype(Twips::kMaxSide + 1) * (Twips::kMaxSide + 1));
}

// A label draws the same pixels for a caption of megabytes as for the part of it that it can
// show, and hands the caption back whole.
TEST(ShownText, ALabelDrawsTheStartOfAHugeCaptionAsItDrawsThatStart) {
    const QString words = QStringLiteral("shown text ").repeated(400000);
    Label whole;
    Label start;
    for (Label* label : {&whole, &start}) {
        label->Move(0, 0, 1500, 900);
        label->setBackColor(0xFFFFFF);
        label->setForeColor(0);
    }
    whole.setCaption(words);
    start.setCaption(words.left(2000));
    EXPECT_EQ(whole.Caption(), words);
    const QImage a = whole.grab().toImage();
    const QImage b = start.grab().toImage();
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a, b);
}
