// main() of the test programs that need no windows.

#include "support/TestVerdict.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return korvane::test::verdictOf(RUN_ALL_TESTS());
}
