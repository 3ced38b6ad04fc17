#pragma once

#include "support/RecordingServices.h"
#include "support/ui/PageProject.h"
#include "support/ui/WindowManagerRun.h"

#include <gtest/gtest.h>

namespace korvane::test {

// Cases that run only in the copy of the test program on the window manager's display, each with
// a project of its own and the outside effects recorded.
class ManagedPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    }

    RecordingServices services;
    ScopedServices installed{services};
    PageProject project;
};

} // namespace korvane::test
