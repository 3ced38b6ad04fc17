#include "controls/media/WebView.h"
#include "controls/media/PlainWebView.h"
#include "controls/media/WebAddressUrl.h"
#include "support/MediaFixtures.h"
#include "support/ui/WebDisplay.h"
#include "toolkit/Twips.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::onWebDisplay;

TEST(WebAddress, TextsBecomeAddresses) {
    EXPECT_EQ(WebAddressUrl::fromText("").toString(), "about:blank");
    EXPECT_EQ(WebAddressUrl::fromText("https://x.org/a?b").toString(), "https://x.org/a?b");
    EXPECT_TRUE(WebAddressUrl::fromText("/tmp/page.html").isLocalFile());
    EXPECT_TRUE(WebAddressUrl::fromText("C:\\page.html").isLocalFile());
    EXPECT_EQ(WebAddressUrl::fromText("example.org").scheme(), "http");
}

TEST(WebViewUnderXvfb, RunsTheDisplayTests) {
    if (onWebDisplay()) GTEST_SKIP() << "already on the web display";
    const test::WebDisplayRun run = test::runOnWebDisplay("WebViewDisplay.*");
    if (!run.skipped.isEmpty()) GTEST_SKIP() << run.skipped.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

using test::showsPage;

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

TEST(WebViewDisplay, NavigatesLocalFilesAndBack) {
    if (!onWebDisplay()) GTEST_SKIP() << "runs under Xvfb only";
    QTemporaryDir dir;
    const QString one = writePage(dir.filePath("one.html"), "one");
    const QString two = writePage(dir.filePath("two.html"), "two");
    WebView view;
    view.Move(0, 0, 6000, 4000);
    view.show();
    view.Navigate(one);
    ASSERT_TRUE(showsPage(view, "one"));
    view.Navigate(two);
    ASSERT_TRUE(showsPage(view, "two"));
    EXPECT_EQ(view.currentAddress(), two);
    EXPECT_EQ(view.addressBox().currentText(), two);
    view.GoBack();
    ASSERT_TRUE(showsPage(view, "one"));
    EXPECT_EQ(view.currentAddress(), one);
    EXPECT_EQ(view.addressBox().currentText(), one);

    // Go with the address box's text keeps every address sent.
    view.addressBox().setEditText(two);
    EXPECT_TRUE(view.callMethod("Navigate", {two}).has_value());
    ASSERT_TRUE(showsPage(view, "two"));

    PlainWebView plain;
    plain.resize(200, 100);
    plain.show();
    plain.Navigate("");
    EXPECT_FALSE(plain.browser()->isVisible());
    plain.Navigate(one);
    EXPECT_TRUE(plain.browser()->isVisible());
}

} // namespace
} // namespace korvane
