#include "support/TestVerdict.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace korvane::test {

int verdictOf(int runAllTestsResult) {
    if (runAllTestsResult != 0) return runAllTestsResult;
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    // GoogleTest stamps the start of a run only when it runs cases, not when it lists them or
    // shows its help.
    if (run.start_timestamp() != 0 && run.test_to_run_count() == 0) {
        std::fprintf(stderr, "The filter \"%s\" names no case: nothing ran.\n",
                     GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    if (run.failed_test_count() == 0 && run.successful_test_count() == 0 &&
        run.skipped_test_count() > 0)
        return kSkippedExitCode;
    return 0;
}

} // namespace korvane::test
