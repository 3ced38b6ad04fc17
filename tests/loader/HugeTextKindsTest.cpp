// Every kind of page object given a caption and a tooltip of megabytes (in the fields where its
// record holds them, else in its text field) is built and drawn within bounded memory: each lays
// out only what it can show.

#include "loader/PageBuilder.h"
#include "runtime/PageSurface.h"

#include "support/PeakMemory.h"
#include "support/ui/ProjectPageTest.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

struct KindCase {
    const char* name;
    // The record's fields; "{C}" stands for the caption and "{T}" for the tooltip, wherever
    // they appear in a field.
    QStringList fields;
};

const KindCase kKinds[] = {
    {"PushButton",
     {"obj1", "1", "{C}", "450", "1050", "600", "1500", "", "14737632", "0", "", "", "{T}"}},
    {"CandyButton",
     {"MacBT", "1", "{C}", "450", "2300", "600", "1500", "", "16772528", "3", "", "", "{T}"}},
    {"Label",
     {"obj2", "1", "{C}", "450", "300", "600", "1500", "", "1", "{T}", "16777215", "0",
      "0**qk**0"}},
    {"TextBox",
     {"txt", "1", "{C}", "1650", "1050", "600", "1500", "", "", "", "16777215", "1", "0**qk**0",
      "9**qk**Arial**qk**False**qk**0**qk**17173"}},
    {"Flash", {"picture2", "1", "{C}", "450", "450", "600", "1500", "{T}"}},
    {"MediaPlayer", {"WMPlayer", "1", "{C}", "450", "450", "600", "1500"}},
    {"Tile",
     {"metrodes1", "1", "0", "450", "1050", "600", "1500", "", "1", "A tile", "14448670",
      "16777215", "1",
      "0**qk**0**qk**4**qk**{C}**qk**0**qk**0**qk**16099930**qk**57**qk**Arial**qk**False**qk**"
      "False**qk**{T}"}},
    {"ComboList",
     {"ComboBox", "1", "{C}", "5400", "3120", "600", "1500", "{T}", "0", "16777215", "Arial", "10",
      "False", "False**qk**0"}},
    {"SlideShow", {"slideshow", "1", "{C}", "450", "1140", "600", "1500", "2500"}},
    {"RichText", {"rt", "1", "{C}", "450", "3300", "600", "1500", "Data\\none.rtf", "16777215"}},
    {"WebView", {"web", "1", "{C}", "450", "450", "600", "1500", "{T}"}},
    {"CounterTimer", {"picture3", "1", "{C}", "450", "450", "600", "1500", "{T}"}},
    {"Gallery",
     {"thumb", "1", "{C}", "4650", "1140", "600", "1500", "Arial", "False", "10**qk**0",
      "16777215**qk**0", "0**qk**255", "{T}"}},
    {"FileList", {"file", "1", "{C}", "5400", "1500", "600", "1500", "Data", "", "", "16777215"}},
    {"LinkLabel", {"lnk", "1", "{C}", "450", "2400", "600", "1500", "", "", "", "255", "3", "{T}"}},
    {"AlphaPicture",
     {"Aap", "1", "{T}", "3300", "1650", "600", "1500", "False", "", "", "", "", "",
      "0**qk**0**qk**{C}"}},
    {"Image", {"Image", "1", "{C}", "2100", "1200", "600", "1500", "True", "", "", "", "", "{T}"}},
    {"AnimatedGif", {"gif", "1", "{C}", "450", "450", "600", "1500", "16444128"}},
    {"Shape",
     {"Shaper1", "1", "1", "5850", "1380", "600", "1500", "", "1", "{T}", "15444600", "", "",
      "0**qk**0**qk**4**qk**{C}**qk**0**qk**0**qk**0**qk**0**qk**Arial**qk**False**qk**False**qk**"
      "{T}"}},
    {"OptionButton", {"opt", "1", "{C}", "1200", "4350", "600", "1500", "", "", "{T}", "16576744"}},
    {"ThreePictureButton",
     {"imageover", "1", "{C}", "4650", "2700", "600", "1500", "", "16777215", "16777215",
      "10**qk**Arial", "", "{T}"}},
    {"PdfView", {"PDF", "1", "{C}", "450", "450", "600", "1500", "", "", "", "", "", "{T}"}},
    {"GradientLabel",
     {"bsGradientLabel1", "1", "{C}", "3600", "1050", "600", "1500", "", "9445376", "16576744",
      "10**qk**Arial**qk**0", "1", "2", "2**qk**16777215**qk**0**qk**4210752**qk**1"}},
    {"ScrollingText",
     {"Scroll1", "1", "{C}", "450", "2820", "600", "1500", "", "40", "{T}", "16777215"}},
};

// A caption and a tooltip of 4 MB each. The bound is far above what a kind that lays out only
// what it shows takes and far below what laying them out whole takes; it rests on the peak
// memory, which the machine's load does not change.
constexpr qsizetype kTextSize = qsizetype(4) << 20;
constexpr int64_t kMaxGrowth = int64_t(300) << 20;

class HugeTextKindsTest : public ProjectPageTest, public ::testing::WithParamInterface<KindCase> {};

} // namespace

TEST_P(HugeTextKindsTest, EveryKindLaysOutOnlyWhatItShows) {
    const QString caption = QString(kTextSize / 8, u'C').repeated(8);
    const QString tip = QStringLiteral("tip words ").repeated(kTextSize / 10);
    QStringList fields = GetParam().fields;
    for (QString& field : fields)
        field.replace(QStringLiteral("{C}"), caption).replace(QStringLiteral("{T}"), tip);
    project.page("1", {});
    project.page("2", {record(fields)});
    ASSERT_TRUE(openProject());
    ASSERT_TRUE(buildPage("1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    bool built = false;
    const int64_t grown = PeakMemory::growthDuring([&] {
        built = buildPage("2");
        window.show();
        window.grab();
    });
    ASSERT_TRUE(built);
    ASSERT_GE(grown, 0) << "the peak memory of the process cannot be measured here";
    EXPECT_LT(grown, kMaxGrowth) << "peak growth in bytes";
}

INSTANTIATE_TEST_SUITE_P(RecordKinds, HugeTextKindsTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });
