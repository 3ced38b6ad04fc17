#include "loader/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

bool busyShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

} // namespace

// A build past its moment shows the busy pointer until it ends; a quick one never touches the
// pointer, and each build gives back only what it took.
TEST(BusyPointer, ShowsOncePastTheMomentAndGivesThePointerBack) {
    {
        BusyPointer quick(60 * 60 * 1000);
        quick.poll();
        EXPECT_FALSE(quick.isShown());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    {
        BusyPointer slow(0);
        EXPECT_FALSE(busyShown()) << "nothing shows before the build looks at the clock";
        slow.poll();
        slow.poll();
        EXPECT_TRUE(slow.isShown());
        EXPECT_TRUE(busyShown());
        {
            BusyPointer nested(0);
            nested.poll();
        }
        EXPECT_TRUE(busyShown()) << "an inner build's end leaves the outer one busy";
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr)
        << "one poll too many took the pointer twice";
}
