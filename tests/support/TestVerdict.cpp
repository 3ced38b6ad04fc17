#include "support/TestVerdict.h"

#include <gtest/gtest.h>

namespace korvane::test {

int verdictOf(int runAllTestsResult) {
    if (runAllTestsResult != 0) return runAllTestsResult;
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (run.failed_test_count() == 0 && run.successful_test_count() == 0 &&
        run.skipped_test_count() > 0)
        return kSkippedExitCode;
    return 0;
}

} // namespace korvane::test
