#pragma once

#include "RecordingMainWindow.h"
#include "ShellInput.h"
#include "ShellProject.h"
#include "support/RecordingServices.h"

#include <QStringList>

#include <utility>

#include <gtest/gtest.h>

namespace korvane::test {

// A main window over a project whose first page a test fills, with a plain second page to go
// to. Its actions are recorded instead of run and its sounds noted instead of played; the
// project holds the sound files that records name.
class RecordingPageTest : public ::testing::Test {
  protected:
    explicit RecordingPageTest(QString title) : installed(services), m_title(std::move(title)) {
        addSounds(project);
    }

    // Loads the main window on page 1 with the records, and forgets what the start did.
    void open(const QStringList& records) {
        QStringList page{formRecord(m_title)};
        page << records;
        project.page("1", page);
        project.page("2", {formRecord("Page two")});
        project.build();
        window.Load();
        ASSERT_TRUE(window.lastBuildSucceeded());
        reset();
    }

    // Forgets the actions run and the sounds played so far.
    void reset() {
        window.ran.clear();
        services.sounds.clear();
    }

    // The sounds played, by name.
    QStringList sounds() const { return soundNames(services); }

    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    RecordingMainWindow window;

  private:
    QString m_title;
};

} // namespace korvane::test
