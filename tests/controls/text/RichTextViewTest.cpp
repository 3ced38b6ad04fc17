#include "controls/text/RichTextView.h"
#include "toolkit/Twips.h"

#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(RichTextViewTest, ADocumentOpensAtItsTop) {
    QTemporaryDir dir;
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 1; i <= 60; ++i)
        rtf += "Line " + QByteArray::number(i) + "\\par ";
    rtf += "}";
    const QString path = dir.filePath("long.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();

    RichTextView view;
    view.Move(0, 0, float(Twips::fromPixels(200)), float(Twips::fromPixels(80)));
    view.show();
    ASSERT_TRUE(view.LoadFile(path));
    QCoreApplication::processEvents();
    auto* editor = view.findChild<QTextEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_GT(editor->verticalScrollBar()->maximum(), 0) << "the document is longer than the view";
    EXPECT_EQ(editor->verticalScrollBar()->value(), 0);
    EXPECT_EQ(editor->textCursor().position(), 0);
}

} // namespace
} // namespace korvane
