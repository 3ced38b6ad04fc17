// The arrow keys pass the focus between buttons of both kinds, like Tab and Shift+Tab.
#include "controls/buttons/PushButton.h"
#include "controls/buttons/WindowButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>

namespace korvane {
namespace {

// Right and Down act like Tab, Left and Up like Shift+Tab. The steps are independent of one
// another, since the loop sets the focus again before it sends the key.
TEST(ArrowFocus, ArrowKeysPassTheFocusBetweenButtons) {
    QWidget host;
    host.resize(300, 60);
    // Qt's tab order follows creation, so the next index is the next button. With the window
    // button in the middle, the four arrow steps all cross between the two kinds.
    const std::array<Control*, 3> buttons = {new PushButton(&host), new WindowButton(&host),
                                             new PushButton(&host)};
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setGeometry(int(i) * 100, 10, 90, 30);
        buttons[i]->setFocusPolicy(Qt::StrongFocus);
    }
    host.show();
    // A widget reports focus only inside the active window.
    QApplication::setActiveWindow(&host);

    struct Step {
        Qt::Key key;
        size_t from;
        size_t to;
    };
    // The letter is the counter-case: from and to are both 1, so the focus must stay.
    const Step steps[] = {
        {Qt::Key_Right, 0, 1}, {Qt::Key_Down, 1, 2}, {Qt::Key_Left, 2, 1},
        {Qt::Key_Up, 1, 0},    {Qt::Key_A, 1, 1},
    };
    for (const Step& step : steps) {
        buttons[step.from]->setFocus();
        ASSERT_TRUE(buttons[step.from]->hasFocus());
        QKeyEvent press(QEvent::KeyPress, step.key, Qt::NoModifier);
        QApplication::sendEvent(buttons[step.from], &press);
        EXPECT_TRUE(buttons[step.to]->hasFocus())
            << "key " << step.key << " from button " << step.from;
    }
}

} // namespace
} // namespace korvane
