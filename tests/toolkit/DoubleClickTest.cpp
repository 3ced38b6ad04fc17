#include "toolkit/Form.h"
#include "toolkit/Label.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

void send(QWidget* widget, QEvent::Type type) {
    const QPointF at(10, 10);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// What a window delivers to a widget for a double-click: press, release, then a press followed
// by the double-click event, and the last release.
void doubleClick(QWidget* widget) {
    for (QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
          QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        send(widget, type);
}

} // namespace

// A double-click raises Click for its first press and release, then DblClick, and nothing more:
// the release that ends it is no second click.
TEST(DoubleClick, RaisesClickOnceThenDblClick) {
    Form form;
    auto* label = new Label(&form);
    label->setGeometry(0, 0, 60, 20);
    form.resize(100, 50);
    form.show();
    QStringList raised;
    label->events().Click = [&] { raised << "Click"; };
    label->events().DblClick = [&] { raised << "DblClick"; };

    doubleClick(label);
    EXPECT_EQ(raised, (QStringList{"Click", "DblClick"}));

    raised.clear();
    send(label, QEvent::MouseButtonPress);
    send(label, QEvent::MouseButtonRelease);
    EXPECT_EQ(raised, QStringList{"Click"}) << "the next single click counts again";
}
