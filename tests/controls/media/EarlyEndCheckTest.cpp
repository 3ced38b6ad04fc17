/*
 * Checks the rule that tells a media's own end from one reported before anything played. After
 * loaded(), each reported end goes to isMediaEnd with position and duration, and a false answer
 * can come once per load.
 */
#include "controls/media/EarlyEndCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

// One load's ends in the order the pipeline reports them, and whether each is the media's own.
struct EndRun {
    const char* name;
    struct End {
        qint64 position;
        qint64 duration;
        bool isMediaEnd;
    };
    std::vector<End> ends;
};

TEST(EarlyEndCheck, AnEndBeforeAnythingPlayedStartsTheMediaAgainOncePerLoad) {
    // Only an end at position 0 with a known length is taken as early. A true end does not use up
    // that one chance: after 60000 of 60000, or 1500 of 60000, an end at 0 is still answered with
    // false, and a second one with true.
    const std::vector<EndRun> runs = {
        {"an end at the media's length", {{60000, 60000, true}, {60000, 60000, true}}},
        {"an end at the start of known media, twice", {{0, 60000, false}, {0, 60000, true}}},
        {"an end where the length is not known", {{0, 0, true}}},
        {"an early end after a true one", {{60000, 60000, true}, {0, 60000, false}}},
        {"an end part of the way", {{1500, 60000, true}, {0, 60000, false}, {0, 60000, true}}},
    };
    for (const EndRun& run : runs) {
        SCOPED_TRACE(run.name);
        EarlyEndCheck check;
        check.loaded();
        for (const EndRun::End& end : run.ends)
            EXPECT_EQ(check.isMediaEnd(end.position, end.duration), end.isMediaEnd);
    }
}

TEST(EarlyEndCheck, NewMediaMayEndEarlyOnceAgain) {
    EarlyEndCheck check;
    check.loaded();
    EXPECT_FALSE(check.isMediaEnd(0, 1000));
    EXPECT_TRUE(check.isMediaEnd(0, 1000));
    // Loading again resets the check, so the new media gets its own single early end.
    check.loaded();
    EXPECT_FALSE(check.isMediaEnd(0, 1000));
}

} // namespace
} // namespace korvane
