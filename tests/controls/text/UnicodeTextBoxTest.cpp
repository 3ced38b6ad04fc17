/*
 * Checks a wrapper that creates a line edit inside a given container and passes on its text,
 * changes and focus. The field can be replaced by a second creation or deleted from outside, and
 * the wrapper must keep working without it. QPointer is used to see whether a field is still
 * alive.
 */
#include "controls/text/UnicodeTextBox.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(UnicodeTextBoxTest, TextChangesAndRecreation) {
    QWidget container;
    UnicodeTextBox box;
    EXPECT_EQ(box.Text(), "");
    box.setText("ignored"); // no field yet
    int changes = 0;
    box.Changed = [&] { ++changes; };
    QPointer<QLineEdit> first = box.CreateTextBox(&container, 2, 3, 100, 20, "");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->geometry(), QRect(2, 3, 100, 20));
    EXPECT_EQ(box.Text(), "");
    const QString text =
        QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627 \u4F60\u597D \U0001F600");
    box.setText(text);
    EXPECT_EQ(box.Text(), text);
    // One change is counted for setText; creating the field with an empty text reported none.
    EXPECT_EQ(changes, 1);
    QPointer<QLineEdit> second = box.CreateTextBox(&container, 0, 0, 50, 20, "two");
    // Creating a second field destroys the first, so callers must not keep the old pointer.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(box.Text(), "two");
    delete second.data();
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(box.CreateTextBox(nullptr, 0, 0, 1, 1, ""), nullptr);
}

TEST(UnicodeTextBoxTest, FocusOfTheFieldOnlyIsReported) {
    QWidget container;
    UnicodeTextBox box;
    std::vector<std::string> events;
    box.GotFocus = [&] { events.push_back("got"); };
    box.LostFocus = [&] { events.push_back("lost"); };
    QLineEdit* edit = box.CreateTextBox(&container, 0, 0, 50, 20, "");
    QFocusEvent in(QEvent::FocusIn);
    QFocusEvent out(QEvent::FocusOut);
    // Focus events of the container are sent first and must leave no entry.
    QCoreApplication::sendEvent(&container, &in);
    QCoreApplication::sendEvent(edit, &in);
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_EQ(events, (std::vector<std::string>{"got", "lost"}));
}

} // namespace
} // namespace korvane
