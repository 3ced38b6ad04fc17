#include "loader/PageBuilder.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

#include "support/PeakMemory.h"
#include "support/ui/ProjectPageTest.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <ctime>
#include <string>

using namespace korvane;
using namespace korvane::test;

namespace {

QString label(int index, const QString& caption) {
    return record({"obj2", QString::number(index), caption, "150", "150", "300", "1500", "", "1",
                   "tip", "16777215", "3", "255**qk**2", "12**qk**DejaVu Sans**qk**True**qk**0"});
}

// The codes of every kind of record the loader builds.
QStringList kinds() {
    return RecordKinds::objectKindCodes() << QStringLiteral("Label3");
}

class HostilePageTest : public ProjectPageTest {};

} // namespace

TEST_F(HostilePageTest, MalformedRecordsFailAloneAndTheOthersAreBuilt) {
    // Every kind with fields that convert to nothing, split into nothing or too much.
    QStringList records = {label(1, "before")};
    const QStringList garbage = {"x", "-1e309", "**qk****qk**", "#QK##QK##QK#", "##QK##", "\x01"};
    for (const QString& kind : kinds()) {
        QStringList fields = {kind, "7"};
        for (int i = 0; i < 12; ++i)
            fields << garbage.at(i % garbage.size());
        records << record(fields);
    }
    records << label(2, "after");
    project.page("1", records);
    ASSERT_TRUE(openProject());
    ASSERT_TRUE(buildPage("1"));
    ASSERT_NE(window.labels(1), nullptr);
    EXPECT_EQ(window.labels(1)->Caption(), "before");
    ASSERT_NE(window.labels(2), nullptr);
    EXPECT_EQ(window.labels(2)->Caption(), "after");
}

TEST_F(HostilePageTest, HugeAndTruncatedPagesStayWithinMemoryAndLeaveAUsablePage) {
    // 10,000 fields of every kind's code and numbers, one field of a megabyte, and a page cut off
    // inside its second record.
    QString many;
    const QStringList codes = kinds();
    for (int i = 0; i < 10000; ++i)
        many += u'"' + codes[i % codes.size()] + QStringLiteral("\",\"") +
                QString::number(i % 300 + 1) + QStringLiteral("\",");
    project.page("2", {many});
    project.page("3", {label(1, QString(1 << 20, u'w'))});
    const QString cut = label(1, "whole") + QStringLiteral("\r\n") + label(2, "cut").left(40);
    project.page("4", {cut});
    project.page("5", {label(1, "usable")});
    ASSERT_TRUE(openProject());

    for (const char* page : {"2", "3", "4"}) {
        bool built = false;
        const int64_t grown = PeakMemory::growthDuring([&] { built = buildPage(page); });
        EXPECT_TRUE(built) << page;
        ASSERT_GE(grown, 0) << "the peak memory could not be read";
        EXPECT_LT(grown, PeakMemory::kGiB) << page;
    }
    EXPECT_EQ(window.labels(1)->Caption(), "whole") << "the whole record of the cut page is built";
    EXPECT_EQ(window.labels(2), nullptr);
    ASSERT_TRUE(buildPage("5"));
    EXPECT_EQ(window.labels(1)->Caption(), "usable");
}

namespace {

// The processor time this thread has used, in seconds: the build runs on it, whatever other
// programs load the machine.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One record of each kind, small, at a place that overlaps its neighbours: the code and the
// fields after the index, position and size.
struct KindRecord {
    const char* code;
    QStringList text;     // field 3
    QStringList settings; // fields 8 onwards
};
const KindRecord kKindRecords[] = {
    {"obj1", {"Push"}, {"", "", "14737632", "0"}},
    {"MacBT", {"Candy"}, {"", "", "16772528", "3"}},
    {"obj2", {"Label"}, {"", "0", "", "16777215"}},
    {"txt", {"text"}, {"", "", "", "16777215", "1"}},
    {"picture2", {""}, {}},
    {"WMPlayer", {""}, {"True", "False", "False", "none", "1"}},
    {"metrodes1", {"0"}, {"", "1", "A tile", "14448670", "16777215", "1"}},
    {"ComboBox", {"True"}, {"Rows", "0", "16777215", "DejaVu Sans", "10", "False", "False**qk**0"}},
    {"slideshow", {""}, {"2500"}},
    {"rt", {""}, {"Data\\none.rtf", "16777215"}},
    {"web", {""}, {"", ""}},
    {"picture3", {"0"}, {""}},
    {"thumb", {"Data\\none"}, {"DejaVu Sans"}},
    {"file", {"*.*"}, {"Data", "", "", "16777215"}},
    {"lnk", {"A link"}, {"", "", "", "255", "3"}},
    {"Aap", {"Picture"}, {"False"}},
    {"Image", {"circles"}, {"True"}},
    {"gif", {""}, {"16444128"}},
    {"Shaper1", {"1"}, {"", "1", "", "15444600"}},
    {"opt", {"Option"}, {"", "", "", "16576744"}},
    {"imageover", {"Hello"}, {"", "16777215", "16777215", "10**qk**DejaVu Sans"}},
    {"PDF", {""}, {"", ""}},
    {"bsGradientLabel1",
     {"Gradient"},
     {"", "9445376", "16576744", "10**qk**DejaVu Sans**qk**0", "1", "2",
      "2**qk**16777215**qk**0**qk**4210752**qk**1"}},
    {"Scroll1", {"Scrolling"}, {"", "40"}},
};

// Page 2: `perKind` objects of every kind, small and overlapping, with the pictures and lists
// their kinds read from the archive.
void mixedPage(PageProject& project, int perKind) {
    QStringList records = {record({"Form", "Mixed", "16777215**qk**255", "0", "0", "9000", "12000",
                                   "", "", "0", "", "0", "0"})};
    for (const KindRecord& kind : kKindRecords) {
        for (int i = 1; i <= perKind; ++i) {
            QStringList fields = {kind.code,
                                  QString::number(i),
                                  kind.text.value(0),
                                  QString::number((i * 37) % 11000),
                                  QString::number((i * 53) % 8000),
                                  "450",
                                  "900"};
            records << record(fields + kind.settings);
        }
    }
    project.page("2", records);
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(QColor(200, 60, 30, 220));
    const QByteArray png = encodedImage(picture, "PNG");
    for (int i = 1; i <= perKind; ++i) {
        for (const char* member :
             {"2aap%1.pic", "2P%1.pic", "2metro%1.pic", "2p%1Normal.pic", "2p%1Over.pic"})
            project.member(QString::fromLatin1(member).arg(i), png);
        project.member(QStringLiteral("2cmb%1.cmb").arg(i), "One\r\nTwo\r\nThree\r\n");
        project.member(QStringLiteral("2sld%1.sld").arg(i), "2aap1.pic\r\n");
    }
}

// Page 2: labels 1 to 32,766 on top of each other, opaque red on the white page.
void labelPage(PageProject& project, int) {
    QStringList records = {record({"Form", "Labels", "16777215**qk**255", "0", "0", "9000", "12000",
                                   "", "", "0", "", "0", "0"})};
    for (int i = 1; i <= 32766; ++i)
        records << record({"obj2", QString::number(i), "L", "1500", "1500", "300", "900", "", "1",
                           "", "255", "0", "0**qk**0", ""});
    project.page("2", records);
}

struct LargePage {
    const char* name;
    void (*make)(PageProject&, int);
    int perKind;
    int labels; // the labels the page builds
    // A bound of the build's processor time far above what it takes (a few seconds on a loaded
    // machine, under the sanitizers too) and far below what a cost growing faster than the
    // objects took.
    double cpuBoundSeconds;
};

const LargePage kLargePages[] = {
    {"Labels32766", labelPage, 0, 32766, 30},
    {"Mixed7200", mixedPage, 300, 300, 30},
};

class LargePageTest : public ProjectPageTest, public ::testing::WithParamInterface<LargePage> {};

} // namespace

// The most objects a page's records can index, and thousands of every kind, build and paint.
// The paint of 32,766 shown objects on one window overflowed the stack.
TEST_P(LargePageTest, BuildsAndPaintsWithinABoundedCost) {
    const LargePage& page = GetParam();
    project.page("1", {label(1, "first")});
    page.make(project, page.perKind);
    ASSERT_TRUE(openProject());
    ASSERT_TRUE(buildPage("1"));

    const double before = threadCpuSeconds();
    ASSERT_TRUE(buildPage("2"));
    const double spent = threadCpuSeconds() - before;
    EXPECT_LT(spent, page.cpuBoundSeconds) << "processor seconds of the build";
    EXPECT_EQ(window.labels.indices().size(), size_t(page.labels + 1)) << "with the template";

    ASSERT_TRUE(window.isVisible());
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    if (page.make == labelPage) {
        EXPECT_EQ(shot.pixelColor(110, 110), QColor(255, 0, 0)) << "the labels are drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(HostilePages, LargePageTest, ::testing::ValuesIn(kLargePages),
                         [](const auto& info) { return std::string(info.param.name); });
