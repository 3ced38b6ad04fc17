/*
 * Runs file and folder copies against a temporary tree and checks three things together: the
 * outcome returned, the files on disk and the titles of the message boxes. The fixture puts
 * recording services in place of the real ones, so a test sets the answer to a question beforehand
 * and reads the titles afterwards. Most cases go through the window, while one drives the copy job
 * directly, planning before it runs.
 */
#include "windows/CopyWindow.h"
#include "controls/buttons/PushButton.h"
#include "services/FileCopyJob.h"
#include "support/RecordingServices.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Member order matters: the services must exist before they are installed, and the window comes
// last so that it is built after the installation and destroyed before it ends.
class CopyWindowTest : public ::testing::Test {
  protected:
    CopyWindowTest() : installed(services) {
        folder.write("disc/Data/a.txt", "alpha");
        folder.write("disc/Data/sub/b.txt", "beta");
        QDir().mkpath(folder.file("target"));
    }
    QString disc(const QString& name) const { return folder.file("disc/" + name); }
    // Without a name this is the target folder itself, with no trailing slash.
    QString target(const QString& name = {}) const {
        return name.isEmpty() ? folder.file("target") : folder.file("target/" + name);
    }
    QStringList titles() const { return services.titles(); }

    TempFolder folder;
    RecordingServices services;
    ScopedServices installed;
    CopyWindow window;
};

} // namespace

TEST_F(CopyWindowTest, CopiesAFileOrAFolderAndSaysSo) {
    EXPECT_EQ(window.copyhdd(disc("Data/a.txt"), target()), FileCopyJob::Outcome::Completed);
    EXPECT_EQ(readFile(target("a.txt")), "alpha");
    // The target does not exist yet, so the copy has to create both levels. A copied folder keeps
    // its own name below the target, hence new/deeper/Data.
    EXPECT_EQ(window.copyhdd(disc("Data"), target("new/deeper")), FileCopyJob::Outcome::Completed);
    EXPECT_EQ(readFile(target("new/deeper/Data/sub/b.txt")), "beta");
    EXPECT_EQ(window.targetLine(), target("new/deeper")) << "the window names where the copy went";
    EXPECT_EQ(titles(), (QStringList{"Copy Completed", "Copy Completed"}));
}

TEST_F(CopyWindowTest, AsksBeforeReplacing) {
    folder.write("target/a.txt", "mine");
    services.answer = MsgBox::No;
    // No skips the one file but does not stop the copy, so the outcome is still Completed. Cancel
    // below ends it with a different outcome.
    EXPECT_EQ(window.copyInto(disc("Data/a.txt"), target()), FileCopyJob::Outcome::Completed);
    EXPECT_EQ(readFile(target("a.txt")), "mine") << "No keeps the user's file";
    services.answer = MsgBox::Cancel;
    EXPECT_EQ(window.copyhdd(disc("Data/a.txt"), target()), FileCopyJob::Outcome::Cancelled);
    EXPECT_EQ(titles().last(), "Copy Cancelled") << "a cancelled copy never reads as completed";
    services.answer = MsgBox::Yes;
    EXPECT_EQ(window.copyInto(disc("Data/a.txt"), target()), FileCopyJob::Outcome::Completed);
    EXPECT_EQ(readFile(target("a.txt")), "alpha");
}

TEST_F(CopyWindowTest, FailuresAreReportedAndNothingIsWrittenOutsideTheTarget) {
    EXPECT_EQ(window.copyhdd(disc("missing.txt"), target()), FileCopyJob::Outcome::Failed);
    EXPECT_EQ(window.copyhdd(disc("Data/a.txt"), QString()), FileCopyJob::Outcome::Failed);
    EXPECT_EQ(titles(), (QStringList{"Copy Failed", "Copy Failed"}));

    // A link inside the target that leads elsewhere is not written through.
    QDir().mkpath(folder.file("outside"));
    // The copy would land in target/Data, which now leads to the outside folder. Without the link
    // the checks below would prove nothing, so a failure here ends the test.
    ASSERT_TRUE(QFile::link(folder.file("outside"), target("Data")));
    EXPECT_EQ(window.copyInto(disc("Data"), target()), FileCopyJob::Outcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(folder.file("outside/a.txt")));
}

TEST_F(CopyWindowTest, ARootSourceCopiesItsEntries) {
    // With true as the last argument the entries of Data go straight into the target, giving
    // sub/b.txt instead of Data/sub/b.txt. The count of 2 covers the files and leaves out the
    // folder sub.
    FileCopyJob job(disc("Data"), target(), true);
    ASSERT_TRUE(job.plan());
    EXPECT_EQ(job.fileCount(), 2);
    EXPECT_EQ(job.run(), FileCopyJob::Outcome::Completed);
    EXPECT_EQ(readFile(target("sub/b.txt")), "beta");
    EXPECT_EQ(job.copiedBytes(), job.totalBytes());
}

TEST_F(CopyWindowTest, ChosenTargetNewFolderAndStart) {
    window.startCopy();
    EXPECT_TRUE(services.boxes.empty()) << "no source, no copy";
    window.setTargetFolder(target());
    EXPECT_EQ(window.targetLine(), target());
    // Empty names, parent steps and separators are refused, and a refusal leaves the target folder
    // as it was.
    for (const char* bad : {"", "..", "../up", "a/b"})
        EXPECT_FALSE(window.makeFolder(bad)) << bad;
    EXPECT_EQ(window.targetFolder(), target());
    // Stands in for the name prompt, so the test needs no user input. The new folder then becomes
    // the target for the copy that follows.
    window.askFolderName = [] { return std::optional<QString>("Made"); };
    window.newFolder();
    EXPECT_EQ(window.targetFolder(), target("Made"));
    window.setSource(disc("Data/a.txt"));
    window.startCopy();
    EXPECT_EQ(readFile(target("Made/a.txt")), "alpha");
    // One title for the whole test: neither the start without a source nor the refused names added
    // a box.
    EXPECT_EQ(titles(), QStringList{"Copy Completed"});
}

TEST_F(CopyWindowTest, LowerButtonsKeepTheirPlaceOnceShown) {
    // The window is shown first because a child widget counts as visible only when its window is.
    window.show();
    EXPECT_EQ(window.startButton().geometry(), QRect(24, 386, 97, 33));
    EXPECT_EQ(window.cancelButton().geometry(), QRect(330, 386, 97, 33));
    EXPECT_TRUE(window.startButton().isVisible());
    EXPECT_FALSE(window.startButton().face().isNull()) << "the button has drawn its face";
}
