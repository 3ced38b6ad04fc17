#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/RecordingServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int kLabels = 20;

// What the process holds: open files, threads, resident memory, widgets.
struct Holdings {
    qsizetype files = 0;
    qsizetype threads = 0;
    qint64 residentKb = 0;
    qsizetype widgets = 0;
};

Holdings holdings() {
    Holdings now;
    now.files = QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
    now.threads = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    QFile statm("/proc/self/statm");
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1) now.residentKb = fields[1].toLongLong() * 4;
    }
    now.widgets = QApplication::allWidgets().size();
    return now;
}

// A page of labels whose opening actions count its visits and go on to the other page.
QStringList loopingPage(const QString& caption, const QString& next) {
    QStringList records{formRecord(caption)};
    for (int i = 1; i <= kLabels; ++i)
        records << labelRecord(i, "");
    records << openingRecord("ver***Sepa***visits***Sepa***=++#newvalue#***code***jump***Sepa***" +
                             next);
    return records;
}

} // namespace

// Two pages whose opening actions go to each other, for ever: the builds take turns instead of
// nesting until the stack runs out, other events are served in between, the objects of the pages
// passed over are destroyed as the change goes on, and the window's close ends it.
TEST(PageLoopTest, PagesThatJumpToEachOtherKeepTheWindowAnsweringAndTheProgramFlat) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.page("1", loopingPage("Page one", "Second"));
    project.page("2", loopingPage("Page two", "First"));
    project.dataFile("pageslist.pge", "First*#qk#*xxxx1\r\nSecond*#qk#*xxxx2\r\n");
    project.dataFile("Variable.ver", "visits#ver#0\r\n");
    project.build();

    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_NE(window.windowHandle(), nullptr);
    window.onPageOpenTimer(); // page 1's actions: to page 2
    ASSERT_EQ(window.pageNumber.Text(), "2");

    // Served between the change's builds: notes what the program holds after 100 and after
    // 1,000 changes, then closes the window.
    QStringList seen;
    Holdings early;
    Holdings late;
    std::uintptr_t lowestStack = UINTPTR_MAX;
    std::uintptr_t highestStack = 0;
    bool closed = false;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        // The frame's own address: a local's may lie off the stack, where the address
        // sanitizer keeps locals to catch their use after a return.
        const auto here = std::uintptr_t(__builtin_frame_address(0));
        lowestStack = std::min(lowestStack, here);
        highestStack = std::max(highestStack, here);
        if (!seen.contains(window.Caption())) seen << window.Caption();
        const int visits = window.variables.valueOf("visits").value_or("0").toInt();
        if (visits >= 100 && early.files == 0) early = holdings();
        if (visits >= 1000 && !closed) {
            late = holdings();
            closed = true;
            QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);
        }
    });
    turns.start();
    // From now on every build runs its page's actions: page 1's go to page 2, whose come back,
    // and so on until the window closes.
    window.runAction(QStringLiteral("jump***Sepa***First"));
    turns.stop();

    ASSERT_TRUE(closed) << "the change ended before the window was closed";
    EXPECT_FALSE(window.isLoaded());
    EXPECT_TRUE(seen.contains("Page one"));
    EXPECT_TRUE(seen.contains("Page two"));
    EXPECT_LT(highestStack - lowestStack, std::uintptr_t(64 * 1024))
        << "the stack grew with the builds";
    EXPECT_EQ(late.files, early.files) << "open files";
    EXPECT_LE(late.threads, early.threads + 1) << "threads";
    EXPECT_LE(late.widgets, early.widgets + 2 * kLabels) << "widgets of pages passed over";
    EXPECT_LT(late.residentKb - early.residentKb, 16 * 1024) << "resident memory, kB";
}
