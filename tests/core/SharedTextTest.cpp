#include "core/SharedText.h"

#include <gtest/gtest.h>

using namespace korvane;

// A tail reads as the text's last characters, shares them, and behaves as a text of its own:
// a change to either leaves the other as it was, and it outlives the text it came from.
TEST(SharedText, ATailSharesTheCharactersAndStandsAlone) {
    const QString text = QStringLiteral("loadlbl***Sepa***Shown***Sepa***the text to show");
    for (const qsizetype from : {qsizetype(0), qsizetype(1), qsizetype(32), text.size() - 1,
                                 text.size(), text.size() + 5}) {
        SCOPED_TRACE(from);
        QString source = text; // a text of its own, dropped before the tail's last use
        source.detach();
        QString tail = SharedText::tail(source, from);
        EXPECT_EQ(tail, text.mid(from));
        EXPECT_FALSE(tail.isNull());
        if (from < text.size()) EXPECT_EQ(tail.constData(), source.constData() + from);
        EXPECT_EQ(tail.utf16()[tail.size()], 0) << "ends where the text's closing zero is";

        tail.append(u'!');
        EXPECT_EQ(source, text) << "a change to the tail leaves the text alone";
        tail.chop(1);
        QString again = SharedText::tail(source, from);
        source.replace(0, source.size(), QStringLiteral("changed"));
        EXPECT_EQ(again, text.mid(from)) << "a change to the text leaves the tail alone";

        source = QString();
        again.append(QStringLiteral(" and more"));
        EXPECT_EQ(again, text.mid(from) + QStringLiteral(" and more")) << "after the text went";
        again.prepend(u'>');
        EXPECT_EQ(again, u'>' + text.mid(from) + QStringLiteral(" and more"));
    }
}
