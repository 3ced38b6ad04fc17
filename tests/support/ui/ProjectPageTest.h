#pragma once

#include "loader/PageBuilder.h"
#include "runtime/PageSurface.h"
#include "support/ui/PageProject.h"
#include "support/ui/RecordingHost.h"

#include <QString>

#include <gtest/gtest.h>

namespace korvane::test {

// A bare page surface over a project of the test's own, for building pages as the main window
// does without its shell.
class ProjectPageTest : public ::testing::Test {
  protected:
    // Builds the project's archive and opens it as the main window's start does.
    bool openProject() {
        project.build();
        if (!window.storage.OpenProjectArchive()) return false;
        window.appFolder.setText(project.appFolder());
        return true;
    }
    // Builds a page of the open project.
    bool buildPage(const QString& page) {
        window.pageNumber.setText(page);
        return PageBuilder::buildPage(host);
    }

    PageProject project;
    RecordingHost host;
    PageSurface& window = host.window;
};

} // namespace korvane::test
