// Metafile pictures on a page are drawn at the size their controls show them at: a tiny file
// whose frame is huge costs no more than its control, and a small one stretched over a large
// control keeps crisp edges.

#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/ChildCopyRun.h"
#include "support/MetafileBuilder.h"
#include "support/RecordingServices.h"

#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A 16-bit metafile of a hundred bytes whose frame is 32,767 inches a side, all of it red.
QByteArray hugeFrameWmf() {
    return WmfBuilder(QRect(0, 0, 32767, 32767), 1)
        .solidBrush(0xFF0000)
        .select(0)
        .rectangle(QRect(0, 0, 32767, 32767))
        .bytes();
}

// An enhanced metafile whose frame is ten kilometres a side, all of it green.
QByteArray hugeFrameEmf() {
    return EmfBuilder(QRect(0, 0, 1000000000, 1000000000))
        .solidBrush(1, 0x00FF00)
        .select(1)
        .rectangle(QRect(0, 0, 37795275, 37795275))
        .bytes();
}

// A 50 x 25 pixel enhanced metafile, without outlines: white, with a red quadrilateral whose
// left edge is upright at x = 10, whose top lies along y = 5, and whose right edge runs
// diagonally from (30, 5) to (45, 20).
QByteArray smallEmf() {
    constexpr int kNullPen = int(0x80000008);
    return EmfBuilder(QRect(0, 0, 1323, 661))
        .select(kNullPen)
        .solidBrush(1, 0xFFFFFF)
        .select(1)
        .rectangle(QRect(-1, -1, 53, 28))
        .solidBrush(2, 0xFF0000)
        .select(2)
        .polygon16({{10, 5}, {30, 5}, {45, 20}, {10, 20}})
        .bytes();
}

// 250 x 150 pixels: an alpha picture and a stretched image of each hostile metafile.
QStringList hostileRecords() {
    const auto alpha = [](int index, int top) {
        return record({"Aap", QString::number(index), "", "300", QString::number(top), "2250",
                       "3750", "False", "", "NULL", "", "", "", "1"});
    };
    const auto image = [](int index, int top) {
        return record({"Image", QString::number(index), "", "4500", QString::number(top), "2250",
                       "3750", "True", "", "", "", "True", "", "0"});
    };
    return {record({"Form", "Metafiles", "16777215**qk**255", "0", "0", "6000", "9000", "", "", "0",
                    "", "0", "0"}),
            alpha(1, 300), alpha(2, 3000), image(1, 300), image(2, 3000)};
}

void addHostileMetafiles(PageProject& project) {
    project.member("1aap1.pic", hugeFrameWmf());
    project.member("1aap2.pic", hugeFrameEmf());
    project.member("1p1.pic", hugeFrameWmf());
    project.member("1p2.pic", hugeFrameEmf());
}

// A "Vm...:" line of /proc/self/status in bytes.
int64_t statusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith(field)) continue;
        return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

const char kMeasureVariable[] = "KORVANE_MEASURE_METAFILE_PAGE";

// The peak growth of the process while it builds the page of four 250 x 150 pictures, in a fresh
// copy of this program whose peak resident size before the build is its start-up's: the peak
// after the build, less the size before it, is at least what the build took at its height, on
// any Linux system. `members` chooses the pictures: "hostile" metafiles or "plain" PNGs.
int64_t buildGrowth(const QString& members) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kMeasureVariable, members);
    const ChildCopyRun copy = runChildCopy("MetafilePageTest.MeasuredBuildOfAPageOfFourPictures",
                                           std::move(environment), 300000);
    const QByteArray& output = copy.output;
    EXPECT_TRUE(copy.passed()) << copy.failure.toStdString() << ":\n" << output.toStdString();
    const qsizetype at = output.indexOf("growth=");
    EXPECT_GE(at, 0) << output.toStdString();
    if (at < 0) return -1;
    return output.mid(at + 7).split('\n').value(0).trimmed().toLongLong();
}

} // namespace

TEST(MetafilePageTest, HostileMetafilesBuildAPageWithinBoundedMemory) {
    const int64_t plain = buildGrowth("plain");
    const int64_t hostile = buildGrowth("hostile");
    ASSERT_GT(plain, 0);
    ASSERT_GT(hostile, 0);
    // One picture drawn at 4,096 pixels a side alone takes 64 MB; drawn at their controls' size
    // the four metafiles cost about what four small PNGs do.
    EXPECT_LT(hostile, plain + (int64_t(24) << 20))
        << "hostile " << (hostile >> 20) << " MB, plain " << (plain >> 20) << " MB";
}

TEST(MetafilePageTest, MeasuredBuildOfAPageOfFourPictures) {
    const QString members = qEnvironmentVariable(kMeasureVariable);
    if (members.isEmpty()) GTEST_SKIP() << "run by HostileMetafilesBuildAPageWithinBoundedMemory";
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.page("1", hostileRecords());
    if (members == "hostile") {
        addHostileMetafiles(project);
    } else {
        QImage small(40, 30, QImage::Format_ARGB32);
        small.fill(Qt::blue);
        for (const char* name : {"1aap1.pic", "1aap2.pic", "1p1.pic", "1p2.pic"})
            project.memberImage(name, small);
    }
    project.build();
    MainWindow window;
    const int64_t before = statusBytes("VmRSS:");
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_NE(window.alphaPictures(2), nullptr);
    // Drawn, as the screen shows them.
    (void)window.grab();
    const int64_t peak = statusBytes("VmHWM:");
    ASSERT_GT(before, 0);
    ASSERT_GT(peak, 0);
    std::printf("growth=%lld\n", static_cast<long long>(peak - before));
    std::fflush(stdout);
}

TEST(MetafilePageTest, AStretchedSmallMetafileHasCrispEdges) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    // 300 x 150 pixels, stretched: the picture is six times its own size.
    project.page("1", {record({"Form", "Crisp", "16777215**qk**255", "0", "0", "6000", "9000", "",
                               "", "0", "", "0", "0"}),
                       record({"Aap", "1", "", "0", "0", "2250", "4500", "False", "", "NULL", "",
                               "", "", "1"}),
                       record({"Image", "1", "", "0", "2400", "2250", "4500", "True", "", "", "",
                               "True", "", "0"})});
    project.member("1aap1.pic", smallEmf());
    project.member("1p1.pic", smallEmf());
    project.build();
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    for (QWidget* shown : {static_cast<QWidget*>(window.alphaPictures(1)),
                           static_cast<QWidget*>(window.pictures(1))}) {
        ASSERT_NE(shown, nullptr);
        SCOPED_TRACE(shown->metaObject()->className());
        ASSERT_EQ(shown->size(), QSize(300, 150));
        const QImage drawn = shown->grab().toImage();
        const auto red = [&](int x, int y) { return drawn.pixelColor(x, y).green() < 40; };
        const auto white = [&](int x, int y) { return drawn.pixelColor(x, y).green() > 215; };
        // Six times larger, the upright edge lies at x = 60, the top at y = 30 and the diagonal
        // runs from (180, 30) to (270, 120). A picture drawn small and scaled up blurs the
        // edges over several pixels, or turns the diagonal into steps six pixels high.
        for (int y = 36; y < 115; y += 3) {
            SCOPED_TRACE(y);
            EXPECT_TRUE(white(59, y));
            EXPECT_TRUE(red(60, y));
            EXPECT_TRUE(red(180 + (y - 30) - 2, y));
            EXPECT_TRUE(white(180 + (y - 30) + 2, y));
        }
        for (int x = 66; x < 175; x += 9) {
            SCOPED_TRACE(x);
            EXPECT_TRUE(white(x, 29));
            EXPECT_TRUE(red(x, 30));
        }
    }
}
