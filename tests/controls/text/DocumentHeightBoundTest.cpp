#include "controls/text/DocumentHeightBound.h"
#include "controls/text/RichTextView.h"
#include "support/TestSupport.h"
#include "toolkit/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace korvane {
namespace {

QString linesOfText(int lines) {
    QString text;
    const QString line =
        QStringLiteral("Korvane lays out a document no taller than its layout can hold.");
    for (int i = 0; i < lines; ++i)
        text += line + u'\n';
    return text;
}

// A document that may grow taller than the bound in lines of the width given ends at the first
// paragraph that may pass it, and keeps what comes before whole; one that cannot is left as it
// is, whatever its length.
TEST(DocumentHeightBoundTest, ADocumentEndsBeforeItCanGrowTooTall) {
    const struct {
        const char* name;
        int lines;
        qreal width;
        bool ended;
    } cases[] = {
        {"a long document in a usual view", 20'000, 300, false},
        {"a short document in a view one pixel wide", 100, 1, false},
        {"a long document in a narrow view", 20'000, 10, true},
        {"a long document in a view one pixel wide", 20'000, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = linesOfText(c.lines);
        QTextDocument document;
        document.setPlainText(text);
        EXPECT_EQ(DocumentHeightBound::apply(document, c.width), c.ended);
        const QString kept = document.toPlainText();
        if (!c.ended) {
            EXPECT_EQ(kept, text);
            EXPECT_EQ(document.blockCount(), c.lines + 1);
            continue;
        }
        EXPECT_LT(kept.size(), text.size());
        EXPECT_TRUE(text.startsWith(kept));
        EXPECT_LE(DocumentHeightBound::reckoned(document, c.width),
                  DocumentHeightBound::kMaxPixels);
    }
}

// A view too narrow for its document lays out what it keeps to the end and answers, also when
// it becomes narrower after the document was loaded. Qt's layout of a document taller than its
// positions hold never ends.
TEST(DocumentHeightBoundTest, ANarrowViewLaysOutWhatItKeepsToTheEnd) {
    const test::TempFolder folder;
    const QString text = linesOfText(20'000);
    const QString path = folder.write("tall.txt", text.toLatin1());

    RichTextView view;
    view.Move(0, 0, float(Twips::fromPixels(300)), float(Twips::fromPixels(80)));
    view.show();
    ASSERT_TRUE(view.LoadFile(path));
    QTextDocument& document = *view.editor()->document();
    EXPECT_EQ(document.blockCount(), 20'001) << "a usual view keeps the whole document";

    view.Move(0, 0, float(Twips::fromPixels(40)), float(Twips::fromPixels(80)));
    const QString kept = document.toPlainText();
    ASSERT_LT(kept.size(), text.size()) << "the document was not ended";
    EXPECT_TRUE(text.startsWith(kept));
    // Laid out to its end within a generous deadline, as a page does while it answers.
    QElapsedTimer waited;
    waited.start();
    while (document.lastBlock().layout()->lineCount() == 0 && waited.elapsed() < 120'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_GT(document.lastBlock().layout()->lineCount(), 0);
    EXPECT_LT(document.documentLayout()->documentSize().height(),
              2 * DocumentHeightBound::kMaxPixels);
}

} // namespace
} // namespace korvane
