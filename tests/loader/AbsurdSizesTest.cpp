#include "runtime/PageSurface.h"
#include "toolkit/Twips.h"

#include "support/PeakMemory.h"
#include "support/ui/ProjectPageTest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

using namespace korvane;
using namespace korvane::test;

namespace {

// What a page with one absurdly large object may cost at most.
constexpr qint64 kBudgetBytes = qint64(300) * 1024 * 1024;

struct AbsurdCase {
    const char* name;
    const char* array; // the control array that receives the object; "" for the page window
    QStringList fields;
};

// One record of every kind that sizes an object, each as a page would give it, with the size
// fields left for the test to fill.
const AbsurdCase kCases[] = {
    {"PushButton", "Command1", {"obj1", "1", "Push", "450", "1050", "", "", "", "14737632", "0"}},
    {"CandyButton", "Macbt", {"MacBT", "1", "Candy", "450", "2300", "", "", "", "16772528", "3"}},
    {"Label", "Label1", {"obj2", "1", "Label", "450", "300", "", "", "", "0", "", "16777215"}},
    {"TextBox", "txt", {"txt", "1", "text", "1650", "1050", "", "", "", "", "", "16777215", "1"}},
    {"Tile",
     "metrodes1",
     {"metrodes1", "1", "0", "450", "1050", "", "", "", "1", "A tile", "14448670", "16777215", "1",
      "0**qk**0**qk**4**qk**Tile**qk**0**qk**0**qk**16099930**qk**57"}},
    {"ComboList",
     "combobx1",
     {"ComboBox", "1", "True", "5400", "3120", "", "", "Rows", "0", "16777215", "DejaVu Sans", "10",
      "False", "False**qk**0"}},
    {"LinkLabel", "lnk", {"lnk", "1", "A link", "450", "2400", "", "", "", "", "", "255", "3"}},
    {"AlphaPicture", "aap", {"Aap", "1", "Picture", "3300", "1650", "", "", "False"}},
    {"Image", "pic", {"Image", "1", "circles", "2100", "1200", "", "", "True"}},
    {"AnimatedGif", "gif", {"gif", "1", "", "7950", "5280", "", "", "16444128"}},
    {"Shape", "Shaper1", {"Shaper1", "1", "1", "5850", "1380", "", "", "", "1", "", "15444600"}},
    {"OptionButton", "o", {"opt", "1", "Option", "1200", "4350", "", "", "", "", "", "16576744"}},
    {"ThreePictureButton",
     "imageover",
     {"imageover", "1", "Hello", "4650", "2700", "", "", "", "16777215", "16777215",
      "10**qk**DejaVu Sans"}},
    {"GradientLabel",
     "bsGradientLabel1",
     {"bsGradientLabel1", "1", "Gradient", "3600", "1050", "", "", "", "9445376", "16576744",
      "10**qk**DejaVu Sans**qk**0", "1", "2", "2**qk**16777215**qk**0**qk**4210752**qk**1"}},
    {"ScrollingText", "Scroll1", {"Scroll1", "1", "Scrolling", "450", "2820", "", "", "", "40"}},
    {"RichText", "rt", {"rt", "1", "", "450", "3300", "", "", "Data\\none.rtf", "16777215"}},
    {"Gallery", "thumb", {"thumb", "1", "Data\\none", "4650", "1140", "", "", "DejaVu Sans"}},
    {"FileList", "File", {"file", "1", "*.*", "5400", "1500", "", "", "Data", "", "", "16777215"}},
    {"SlideShow", "slideshow", {"slideshow", "1", "", "450", "1140", "", "", "2500"}},
    {"PageWindow",
     "",
     {"Form", "Huge**qk****qk****qk****qk****qk**", "16777215**qk**255", "30", "60", "", "", "", "",
      "0", "", "0", "0"}},
};

// Sizes of twenty thousand pixels, which a control could still allocate gigabytes for, and of a
// million, which overflow any picture.
const char* const kSizes[] = {"300000", "15000000"};

class AbsurdSizesTest : public ProjectPageTest,
                        public ::testing::WithParamInterface<std::tuple<AbsurdCase, const char*>> {
  protected:
    // A page of the case's one record at the size given, built on a page that was there before.
    QWidget* buildAt(const QString& twips) {
        QStringList fields = std::get<0>(GetParam()).fields;
        while (fields.size() < 7)
            fields << QString();
        // The page window's record gives its size in fields 6 and 7 too.
        fields[5] = twips;
        fields[6] = twips;
        project.page("1", {});
        project.page("2", {record(fields)});
        // A picture of many colours for every picture the kinds take from the archive.
        QImage picture(96, 64, QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgba(x * 2, y * 3, (x ^ y) & 0xff, (x + y) % 2 ? 255 : 0));
        for (const char* face : {"Normal", "Over", "Down"})
            project.memberImage(QStringLiteral("2p1%1.pic").arg(QLatin1String(face)), picture);
        for (const char* member : {"2aap1.pic", "2P1.pic", "2P1.gif", "2metro1.pic"})
            project.memberImage(QLatin1String(member), picture,
                                QByteArray(member).endsWith("gif") ? "GIF" : "PNG");
        if (!openProject() || !buildPage("1")) return nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!buildPage("2")) return nullptr;
        const QString array = QLatin1String(std::get<0>(GetParam()).array);
        if (array.isEmpty()) return &window;
        AnyControlArray* controls = window.controlArray(array);
        return controls == nullptr ? nullptr : controls->control(1);
    }
};

} // namespace

// The largest picture a control can make for its own size fits the budget several times over,
// and every kind holds its widget to that size, so the sizes a page file gives can never ask
// for more. A size of millions of twips used to freeze the build for minutes on gigabytes.
TEST_P(AbsurdSizesTest, EveryKindHoldsItsSizeAndMemoryToWhatAWindowCanShow) {
    ASSERT_LE(qint64(Twips::kMaxSide) * Twips::kMaxSide * 4, kBudgetBytes / 4);
    QWidget* element = nullptr;
    const int64_t grown = PeakMemory::growthDuring(
        [&] { element = buildAt(QLatin1String(std::get<1>(GetParam()))); });
    ASSERT_NE(element, nullptr);
    EXPECT_LE(element->width(), Twips::kMaxSide);
    EXPECT_LE(element->height(), Twips::kMaxSide);
    ASSERT_GE(grown, 0) << "the peak memory could not be read";
    EXPECT_LT(grown, kBudgetBytes) << "peak growth of the build in bytes";
}

INSTANTIATE_TEST_SUITE_P(RecordKinds, AbsurdSizesTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(kSizes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param) + "Twips";
                         });
