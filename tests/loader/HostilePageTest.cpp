#include "loader/PageBuilder.h"
#include "runtime/PageSurface.h"

#include "support/PeakMemory.h"
#include "support/ui/ProjectPageTest.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QString label(int index, const QString& caption) {
    return record({"obj2", QString::number(index), caption, "150", "150", "300", "1500", "", "1",
                   "tip", "16777215", "3", "255**qk**2", "12**qk**DejaVu Sans**qk**True**qk**0"});
}

// The codes of every kind of record the loader builds.
const char* const kKinds[] = {"obj1",
                              "MacBT",
                              "obj2",
                              "txt",
                              "picture2",
                              "WMPlayer",
                              "metrodes1",
                              "ComboBox",
                              "slideshow",
                              "rt",
                              "web",
                              "picture3",
                              "thumb",
                              "file",
                              "lnk",
                              "Aap",
                              "Image",
                              "gif",
                              "Shaper1",
                              "opt",
                              "imageover",
                              "PDF",
                              "bsGradientLabel1",
                              "Scroll1",
                              "Label3"};

class HostilePageTest : public ProjectPageTest {};

} // namespace

TEST_F(HostilePageTest, MalformedRecordsFailAloneAndTheOthersAreBuilt) {
    // Every kind with fields that convert to nothing, split into nothing or too much.
    QStringList records = {label(1, "before")};
    const QStringList garbage = {"x", "-1e309", "**qk****qk**", "#QK##QK##QK#", "##QK##", "\x01"};
    for (const char* kind : kKinds) {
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
    for (int i = 0; i < 10000; ++i)
        many += u'"' + QString::fromLatin1(kKinds[i % std::size(kKinds)]) +
                QStringLiteral("\",\"") + QString::number(i % 300 + 1) + QStringLiteral("\",");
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
        if (grown >= 0) EXPECT_LT(grown, PeakMemory::kGiB) << page;
    }
    EXPECT_EQ(window.labels(1)->Caption(), "whole") << "the whole record of the cut page is built";
    EXPECT_EQ(window.labels(2), nullptr);
    ASSERT_TRUE(buildPage("5"));
    EXPECT_EQ(window.labels(1)->Caption(), "usable");
}
