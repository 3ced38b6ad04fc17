#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/RecordingServices.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>

#include <functional>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QString count(const QString& name) {
    return "ver***Sepa***" + name + "***Sepa***=++";
}

const QString kFont = "9**qk**Arial**qk**False**qk**False**qk**False**qk**0";

// One object of each kind that handles its own presses and releases, each counting its clicks
// in a variable of its own; the combo list counts the runs of its row's script. The file list
// has no script: its events are counted.
QStringList records() {
    return {
        record({"Form", "Double-clicks", "16777215**qk**255", "0", "0", "6000", "9000", "", "", "0",
                "", "0", "0"}),
        record({"obj1", "1", "Push", "300", "300", "450", "1500", count("push"), "14737632", "3",
                kFont, "", "", "0"}),
        record({"MacBT", "1", "Candy", "300", "900", "450", "1500", count("candy"), "16777215", "0",
                kFont, "", "", "0"}),
        record({"imageover", "1", "Go", "300", "1500", "600", "1500", count("pictures"), "16777215",
                "16777215", "10**qk**Arial", "", "", ""}),
        record({"metrodes1", "1", "0", "300", "2300", "1575", "2400", count("tile"), "0", "",
                "16711680", "16777215", "1", "0**qk**0**qk**0"}),
        record({"Aap", "1", "", "3000", "300", "600", "600", "False", "", "NULL", "", "",
                count("alpha"), "0"}),
        record({"ComboBox", "1", "True", "3000", "1200", "1500", "2400", "", "0", "16777215",
                "Arial", "9", "False", "False**qk**0"}),
        record({"file", "1", "*.*", "3000", "3000", "1200", "2400", "Data\\docs", "", "",
                "16777215", "", "0", "0**qk**255**Qk**65280"}),
        record({"thumb", "1", "Data\\Gallery", "6000", "300", "3000", "2700", "DejaVu Sans", "True",
                "9**qk**0", "16777215**qk**1", "0**qk**65535", "2", ""}),
    };
}

QImage picture(QColor colour) {
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QByteArray png(QColor colour) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture(colour).save(&buffer, "PNG");
    return bytes;
}

// What the window system delivers for a double-click of the left button: a press and a
// release, then the double-click in place of the second press, and the last release. Each goes
// to the widget under the point, as a window hands a press to the child under the pointer.
void doubleClick(QWidget& control, QPoint inside) {
    QWidget& top = *control.window();
    const QPoint atTop = control.mapTo(&top, inside);
    QWidget* target = top.childAt(atTop);
    ASSERT_NE(target, nullptr);
    const QPointF local = target->mapFrom(&top, atTop);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

class DoubleClickPageTest : public ::testing::Test {
  protected:
    DoubleClickPageTest() : installed(services) {
        addSounds(project);
        project.page("1", records());
        project.memberImage("1aap1.pic", picture(Qt::red));
        project.member("1cmb1.cmb", ("Row##qk##" + count("combo") + "\r\n").toUtf8());
        project.dataFile("docs/read.txt", "text");
        project.dataFile("Gallery/a.png", png(Qt::green));
        project.member("1thumb1.tmb", ("\"a.png##qk##" + count("gallery") + "\"\r\n").toUtf8());
        project.dataFile("Variable.ver",
                         "push#ver#0\r\ncandy#ver#0\r\npictures#ver#0\r\n"
                         "tile#ver#0\r\nalpha#ver#0\r\ncombo#ver#0\r\ngallery#ver#0\r\n");
        project.build();
        window.Load();
    }

    int variable(const QString& name) const {
        return window.resolveWholeReference("{var}" + name).toInt();
    }

    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    MainWindow window;
};

} // namespace

// A double-click on any object runs its click script once (Click, then DblClick, as the window
// system reports them): the release that ends it is no second click.
TEST_F(DoubleClickPageTest, EachKindRunsItsClickScriptOnceAndRaisesDblClickOnce) {
    ASSERT_TRUE(window.lastBuildSucceeded());
    int clicks = 0;
    int dblClicks = 0;
    const auto countClick = [&clicks](int) { ++clicks; };
    const auto countDblClick = [&dblClicks](int) { ++dblClicks; };
    // The shell leaves these events to the page; the test counts them. A file list's DblClick
    // opens its row's file: here it is counted instead.
    window.pushButtons.onDblClick(countDblClick);
    window.candyButtons.onDblClick(countDblClick);
    window.threePictureButtons.onDblClick(countDblClick);
    window.alphaPictures.onDblClick(countDblClick);
    window.fileIcons.onClick(countClick);
    window.fileIcons.onDblClick(countDblClick);

    struct Case {
        const char* kind;
        QWidget* control;
        QPoint inside;
        const char* counter; // the variable its script counts in; none: Click events
        int dblClicks;       // the DblClick events the test sees
    };
    const QPoint firstRow(40, 10);
    window.show();
    ThumbnailGallery* gallery = window.galleries(1);
    ASSERT_NE(gallery, nullptr);
    ASSERT_FALSE(gallery->layout().cells.empty());
    const QPoint firstThumbnail = gallery->layout().cells.front() + QPoint(8, 8);
    const Case cases[] = {
        {"push button", window.pushButtons(1), {50, 15}, "push", 1},
        {"candy button", window.candyButtons(1), {50, 15}, "candy", 1},
        {"three-picture button", window.threePictureButtons(1), {10, 10}, "pictures", 1},
        // A tile raises no DblClick.
        {"tile", window.tiles(1), {80, 50}, "tile", 0},
        {"alpha picture", window.alphaPictures(1), {20, 20}, "alpha", 1},
        // The picture list of a combo list in list mode runs its row's script.
        {"combo list row", window.comboLists(1), firstRow, "combo", 0},
        {"file list row", window.fileIcons(1), firstRow, nullptr, 1},
        // A gallery runs the picked picture's script at the release; it raises no DblClick.
        {"gallery", gallery, firstThumbnail, "gallery", 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.control, nullptr) << c.kind;
        clicks = 0;
        dblClicks = 0;
        doubleClick(*c.control, c.inside);
        EXPECT_EQ(c.counter ? variable(c.counter) : clicks, 1) << c.kind;
        EXPECT_EQ(dblClicks, c.dblClicks) << c.kind;
    }
}
