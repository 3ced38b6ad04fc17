// The program under a window manager that leaves the first map of each window unanswered, as a
// loaded or faulty manager may: the page's window is mapped again once the program has waited a
// while for the answer, and shows.

#include "DiscRuntime.h"
#include "support/MediaFixtures.h"
#include "support/ui/PageProject.h"
#include "support/ui/StubbornWindowManager.h"
#include "support/ui/TestDisplay.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

std::string rectText(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

// What of the screen shows one colour: the smallest rectangle around the pixels of that colour,
// and how many of its pixels show it (all of them where the colour fills the rectangle).
struct ColouredArea {
    QRect bounds;
    qint64 pixels = 0;

    bool fills(const QRect& rect) const {
        return bounds == rect && pixels == qint64(rect.width()) * rect.height();
    }
};

ColouredArea areaOf(const QImage& screen, QRgb colour) {
    ColouredArea area;
    int left = screen.width(), top = screen.height(), right = -1, bottom = -1;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if ((line[x] & 0xffffffu) != (colour & 0xffffffu)) continue;
            ++area.pixels;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (area.pixels > 0) area.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return area;
}

} // namespace

TEST(UnansweredMap, ThePagesWindowIsMappedAgainAndShows) {
    const QSize screen(1024, 768);
    TestDisplay display;
    ASSERT_TRUE(display.start(screen)) << qPrintable(display.error());
    StubbornWindowManager manager;
    ASSERT_TRUE(manager.start(display.name())) << qPrintable(manager.error());

    // A borderless page of 400 x 300 pixels in orange (OLE 0x0080FF), a colour nothing else on
    // the screen shows; a borderless page stands centred on the screen.
    const QSize page(400, 300);
    const QRgb orange = qRgb(0xFF, 0x80, 0x00);
    const QRect expected(
        QPoint((screen.width() - page.width()) / 2, (screen.height() - page.height()) / 2), page);
    PageProject project;
    project.page("1", {record({"Form", "Unanswered map test", "33023**qk**255", "0", "0",
                               QString::number(page.height() * 15),
                               QString::number(page.width() * 15), "0", "", "0", "", "0", "0"})});
    project.build();
    ASSERT_TRUE(placeRuntime(project.folder()));
    QProcess program;
    QProcessEnvironment environment = display.environment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(project.folder());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(project.folder() + "/korvane", {});
    ASSERT_TRUE(program.waitForStarted(30000));

    EXPECT_TRUE(waitUntil([&] { return manager.leftAMapUnanswered(); }))
        << "the program never mapped its window";
    EXPECT_TRUE(waitUntil([&] { return manager.mappedAWindowOnALaterRequest(); }))
        << "the window whose map was left unanswered was never mapped again";
    // The page shows whole on the screen, at its size and place, in its colour.
    ColouredArea shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = areaOf(display.screenImage(), orange);
        return shown.fills(expected);
    })) << "the page's colour shows on "
        << shown.pixels << " pixels within " << rectText(shown.bounds) << "; the page is "
        << rectText(expected);
    program.kill();
    program.waitForFinished(10000);
}
