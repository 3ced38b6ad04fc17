#include "shell/LiveTextLabels.h"
#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/RecordingServices.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

const QDateTime kNow(QDate(2024, 4, 5), QTime(15, 7, 9));

QString noRegistry(const QString&) {
    return {};
}

} // namespace

TEST(LiveTextLabels, TouchesOnlyLiveLabelsAndFindsNewOnes) {
    QWidget page;
    ControlArray<Label> labels(new Label(&page));
    for (int i = 1; i <= 2000; ++i) {
        ASSERT_TRUE(labels.load(i));
        labels(i)->setCaption(i == 1000 ? "##showtime##" : "plain");
    }
    LiveTextLabels live;
    EXPECT_TRUE(live.tick(labels, noRegistry, 0, kNow));
    EXPECT_EQ(labels(1000)->Caption(), "3:07:09 PM");

    // A label that takes a placeholder later is found at the next look-over.
    labels(7)->setCaption("##showday##");
    for (int tick = 0; tick < LiveTextLabels::kScanTicks; ++tick)
        live.tick(labels, noRegistry, 0, kNow);
    EXPECT_EQ(labels(7)->Caption(), "4/5/2024");

    // Unloading a live label (a page change) makes the next tick look the page over again.
    labels.unload(1000);
    labels.unload(7);
    EXPECT_FALSE(live.tick(labels, noRegistry, 0, kNow));
}

TEST(LiveTextLabels, APageWithoutLiveTextsSlowsTheTimerDown) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.page("1", {formRecord("Plain"), labelRecord(1, "", "")});
    project.page(
        "2", {formRecord("Live"), record({"obj2", "1", "##showtime##", "300", "150", "300", "1500",
                                          "", "1", "", "16777215", "0", "0**qk**0", ""})});
    project.build();
    MainWindow window;
    window.Load();
    window.onLiveTextTimer();
    EXPECT_EQ(window.liveTextTimer.Interval(), LiveTextLabels::kIdleInterval);

    window.pageNumber.setText("2");
    window.onLiveTextTimer();
    EXPECT_EQ(window.liveTextTimer.Interval(), 1) << "a live text is written every millisecond";
}
