#include "controls/media/WebView.h"
#include "controls/media/PlainWebView.h"
#include "controls/media/WebAddressUrl.h"
#include "support/MediaFixtures.h"
#include "toolkit/Twips.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef KORVANE_HAVE_WEBENGINE
#include <QWebEngineView>
#endif

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The web component draws through a real display: these tests run in a second copy of this
// program under an Xvfb that the first copy starts.
bool onWebDisplay() {
    return qEnvironmentVariableIsSet("KORVANE_WEB_DISPLAY");
}

TEST(WebAddress, TextsBecomeAddresses) {
    EXPECT_EQ(WebAddressUrl::fromText("").toString(), "about:blank");
    EXPECT_EQ(WebAddressUrl::fromText("https://x.org/a?b").toString(), "https://x.org/a?b");
    EXPECT_TRUE(WebAddressUrl::fromText("/tmp/page.html").isLocalFile());
    EXPECT_TRUE(WebAddressUrl::fromText("C:\\page.html").isLocalFile());
    EXPECT_EQ(WebAddressUrl::fromText("example.org").scheme(), "http");
}

TEST(WebViewUnderXvfb, RunsTheDisplayTests) {
    if (onWebDisplay()) GTEST_SKIP() << "already on the web display";
    if (!WebView::available()) GTEST_SKIP() << "built without a web component";
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    if (xvfb.isEmpty()) GTEST_SKIP() << "no xvfb-run on this machine: web views untested";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVANE_WEB_DISPLAY", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfb, {"-a", "-s", "-screen 0 1024x768x24", QCoreApplication::applicationFilePath(),
                       "--gtest_filter=WebViewDisplay.*"});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the display tests did not finish";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ]")) << output.toStdString();
}

// Waits until the view has loaded the page of that title (its address changes at once, the title
// only when the page is there).
bool showsPage(WebView& view, const QString& title) {
#ifdef KORVANE_HAVE_WEBENGINE
    auto* browser = static_cast<QWebEngineView*>(view.browser());
    return test::waitUntil([&] { return browser->title() == title; }, 30000);
#else
    return false;
#endif
}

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
