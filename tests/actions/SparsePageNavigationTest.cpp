#include "ActionFixture.h"

#include "support/ui/PageProject.h"

#include <QFile>

using namespace korvane;
using namespace korvane::test;

namespace {

// Page files 1 and 999999999 only: every number between them is missing.
class SparsePageNavigationTest : public ActionFixture {
  protected:
    SparsePageNavigationTest() {
        for (const char* number : {"1", "999999999"})
            project.page(number, {});
        project.build();
        window.storage.OpenProjectArchive();
        window.pageNames.AddItem("Far*#qk#*xxxx999999999");
    }

    PageProject project;
};

} // namespace

TEST_F(SparsePageNavigationTest, StepsStraightToTheNextExistingPage) {
    const struct {
        const char *from, *action, *to;
    } cases[] = {
        {"1", "n_page", "999999999"},         {"999999999", "b_page", "1"},
        {"500", "n_page", "999999999"},       {"500", "b_page", "1"},
        {"999999999", "n_page", "999999999"},
    };
    for (const auto& c : cases) {
        window.pageNumber.setText(c.from);
        run(c.action);
        EXPECT_EQ(window.pageNumber.Text(), c.to) << c.from << " " << c.action;
    }
}

TEST_F(SparsePageNavigationTest, JumpExtractsThePageFileOnceForCheckAndBuild) {
    window.pageNumber.setText("1");
    run("jump***Sepa***Far");
    ASSERT_EQ(window.pageNumber.Text(), "999999999");
    // The page build asks for the member next: the copy the check made serves it, so it is
    // there even once the archive is gone.
    ASSERT_TRUE(QFile::remove(project.folder() + "/Korvane.dat"));
    EXPECT_NE(window.storage.extractProjectMember("sys999999999 .esr"),
              ProjectStorage::kMissingMember);
    EXPECT_EQ(window.storage.extractProjectMember("sys999999999 .esr"),
              ProjectStorage::kMissingMember)
        << "only the next request is served from the kept copy";
}
