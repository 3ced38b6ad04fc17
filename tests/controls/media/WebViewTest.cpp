/*
 * Checks how typed texts become addresses, and drives web views that load pages from temporary
 * folders. The WebViewDisplay cases need the web display: run elsewhere they skip themselves, and
 * RunsTheDisplayTests starts them there and takes their result as its own. A page arrives some
 * time after the call that asks for it, so the navigation case waits on the view's title and
 * address before it goes on.
 */
#include "controls/media/WebView.h"
#include "controls/media/PlainWebView.h"
#include "controls/media/WebAddressUrl.h"
#include "core/PathResolver.h"
#include "support/MediaFixtures.h"
#include "support/ui/WebDisplay.h"
#include "toolkit/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::onWebDisplay;
using test::waitUntil;

// An empty text gives the blank page and a bare host gets http. The drive path needs recognising
// as a file, since plain URL parsing would take the C before the colon for a scheme.
TEST(WebAddress, TextsBecomeAddresses) {
    EXPECT_EQ(WebAddressUrl::fromText("").toString(), "about:blank");
    EXPECT_EQ(WebAddressUrl::fromText("https://x.org/a?b").toString(), "https://x.org/a?b");
    EXPECT_TRUE(WebAddressUrl::fromText("/tmp/page.html").isLocalFile());
    EXPECT_TRUE(WebAddressUrl::fromText("C:\\page.html").isLocalFile());
    EXPECT_EQ(WebAddressUrl::fromText("example.org").scheme(), "http");
}

TEST(WebViewUnderXvfb, RunsTheDisplayTests) {
    if (onWebDisplay()) GTEST_SKIP() << "already on the web display";
    // The filter does not match this test's own suite, so the run cannot start itself again. A
    // reason to skip is looked at before the result, so such a run counts as skipped, not failed.
    const test::WebDisplayRun run = test::runOnWebDisplay("WebViewDisplay.*");
    if (!run.skipped.isEmpty()) GTEST_SKIP() << run.skipped.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

using test::loadsPage;
using test::showsPage;

// Title and body carry the same text, so a test can tell by the title which page has arrived.
// Returns an empty path when the file cannot be opened.
QString writePage(const QString& path, const char* title) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(QByteArray("<html><head><title>") + title + "</title></head><body>" + title +
               "</body></html>");
    return path;
}

TEST(WebViewDisplay, ToolbarSettingMovesTheBrowser) {
    if (!onWebDisplay()) GTEST_SKIP() << "runs under Xvfb only";
    WebView view;
    view.Move(0, 0, 6000, 4000);
    view.show();
    EXPECT_EQ(view.browserTop(), WebView::kAddressHeight);
    EXPECT_EQ(view.browserHeight(), 4000 - WebView::kAddressHeight);
    // Setting 1 twice must add kToolbarCover to the height once only. Going back to 0 moves the
    // top down again but keeps the added height; the later Move works the height out afresh, as
    // 3000 less kAddressHeight.
    view.setValue(1);
    view.setValue(1);
    EXPECT_EQ(view.browserTop(), 0);
    EXPECT_EQ(view.browserHeight(), 4000 - WebView::kAddressHeight + WebView::kToolbarCover);
    view.setValue(0);
    EXPECT_EQ(view.browserTop(), WebView::kAddressHeight);
    EXPECT_EQ(view.browserHeight(), 4000 - WebView::kAddressHeight + WebView::kToolbarCover);
    view.setValue(2);
    EXPECT_EQ(view.browserTop(), WebView::kAddressHeight);
    view.Move(0, 0, 6000, 3000);
    EXPECT_EQ(view.browserHeight(), 3000 - WebView::kAddressHeight);
}

// The folder of the disc for the life of the object: where an offline view may read files.
class DiscFolder {
  public:
    DiscFolder() : m_saved(PathResolver::applicationFolder()) {
        PathResolver::setApplicationFolder(m_dir.path());
    }
    // The body runs before m_dir is destroyed, so the old folder is back in force before the
    // temporary one is deleted.
    ~DiscFolder() { PathResolver::setApplicationFolder(m_saved); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

  private:
    QTemporaryDir m_dir;
    QString m_saved;
};

TEST(WebViewDisplay, NavigatesLocalFilesAndBack) {
    if (!onWebDisplay()) GTEST_SKIP() << "runs under Xvfb only";
    DiscFolder dir;
    const QString one = writePage(dir.filePath("one.html"), "one");
    const QString two = writePage(dir.filePath("two.html"), "two");
    WebView view;
    view.Move(0, 0, 6000, 4000);
    view.show();
    ASSERT_TRUE(loadsPage(
        view, [&] { view.Navigate(one); }, "one"));
    ASSERT_TRUE(loadsPage(
        view, [&] { view.Navigate(two); }, "two"));
    EXPECT_EQ(view.currentAddress(), two);
    EXPECT_EQ(view.addressBox().currentText(), two);
    ASSERT_TRUE(loadsPage(
        view, [&] { view.GoBack(); }, "one"));
    // Going back, the page's title may come before its address does.
    EXPECT_TRUE(waitUntil([&] { return view.currentAddress() == one; }));
    EXPECT_EQ(view.currentAddress(), one);
    EXPECT_EQ(view.addressBox().currentText(), one);

    // Go with the address box's text keeps every address sent.
    view.addressBox().setEditText(two);
    EXPECT_TRUE(view.callMethod("Navigate", {two}).has_value());
    ASSERT_TRUE(showsPage(view, "two"));

    // Enter typed in the address box goes to its text and keeps it in the list, as Go does; the
    // keys reach the combo box, which holds the focus, as the keyboard sends them.
    view.addressBox().setEditText(one);
    // Taken before the keys are sent: the count is also the index at which the new entry must
    // appear.
    const int kept = view.addressBox().count();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&view.addressBox(), &key);
    }
    EXPECT_TRUE(showsPage(view, "one"));
    EXPECT_EQ(view.addressBox().count(), kept + 1);
    EXPECT_EQ(view.addressBox().itemText(kept), one);

    // Offline, a file outside the disc's folder is refused and the page stays; online it shows,
    // and offline again it is refused again.
    QTemporaryDir elsewhere;
    const QString outside = writePage(elsewhere.filePath("outside.html"), "outside");
    EXPECT_TRUE(view.isOffline());
    // Starts from page two so that an old "outside" title cannot be mistaken for a new load.
    // Refusal means the address changes but the title does not, so a passing call sits through the
    // whole second wait.
    const auto tryOutside = [&] {
        view.Navigate(two);
        if (!showsPage(view, "two")) return false;
        view.Navigate(outside);
        return waitUntil([&] { return view.currentAddress() == outside; }, 10000) &&
               !waitUntil([&] { return view.pageTitle() == "outside"; }, 1000);
    };
    EXPECT_TRUE(tryOutside());
    view.setOffline(false);
    view.Navigate(outside);
    EXPECT_TRUE(showsPage(view, "outside"));
    view.setOffline(true);
    EXPECT_TRUE(tryOutside());

    PlainWebView plain;
    plain.resize(200, 100);
    // Qt counts a child widget as visible only while its parents are shown, so the last check
    // depends on this call.
    plain.show();
    plain.Navigate("");
    EXPECT_FALSE(plain.browser()->isVisible());
    plain.Navigate(one);
    EXPECT_TRUE(plain.browser()->isVisible());
}

} // namespace
} // namespace korvane
