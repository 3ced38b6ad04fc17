#include <gtest/gtest.h>

TEST(Verdicts, Passes) {
    EXPECT_EQ(2 + 2, 4);
}

TEST(Verdicts, SkipsItself) {
    GTEST_SKIP() << "this case skips itself";
}

TEST(Verdicts, FailsWithAChildsSkips) {
    ADD_FAILURE() << "the child copy's output:\n"
                  << "[ RUN      ] Rows/Child.Case/0\n"
                  << "[  SKIPPED ] Rows/Child.Case/0 (0 ms)\n"
                  << "[  SKIPPED ] 1 test, listed below:\n";
}
