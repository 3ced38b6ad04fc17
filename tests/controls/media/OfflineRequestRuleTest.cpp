#include "controls/media/OfflineRequestRule.h"

#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::TempFolder;

// Offline, only the disc's own files and content that comes with the page may be asked for.
TEST(OfflineRequestRule, AllowsOnlyTheDiscsOwnContent) {
    TempFolder dir;
    dir.write("disc/Data/web/page.html", "p");
    dir.write("disc/Data/web/logo.png", "i");
    dir.write("elsewhere/page.html", "e");
    const QString disc = dir.file("disc");
    ASSERT_TRUE(QFile::link(dir.file("elsewhere/page.html"), dir.file("disc/Data/web/out.html")));
    const auto file = [](const QString& path) { return QUrl::fromLocalFile(path).toString(); };

    const struct {
        QString url;
        bool allowed;
    } cases[] = {
        {file(disc + "/Data/web/page.html"), true},
        {file(disc + "/Data/web/page.html") + "#part?x", true},
        // Found by the platform's path resolver, as the disc's names are written without regard
        // to case.
        {file(disc + "/data/WEB/Logo.PNG"), true},
        {file(disc + "/Data/web/../../elsewhere/page.html"), false},
        {file(disc + "/Data/web/out.html"), false},
        {file(dir.file("elsewhere/page.html")), false},
        {file(disc + "/Data/web/missing.html"), false},
        {"file://server" + file(disc + "/Data/web/page.html").mid(7), false},
        {"data:text/html,<p>hi</p>", true},
        {"blob:null/2b1d6a1c-6c61-4e2e-8f4b-0c8f0b9c1e11", true},
        {"about:blank", true},
        {"about:srcdoc", true},
        {"about:version", false},
        {"http://127.0.0.1:8080/page.html", false},
        {"https://example.org/", false},
        {"HTTP://example.org/", false},
        {"ws://127.0.0.1:8080/socket", false},
        {"wss://example.org/socket", false},
        {"ftp://example.org/file", false},
        {"qrc:/page.html", false},
        {"chrome://gpu", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfflineRequestRule::allows(QUrl(c.url), disc), c.allowed) << c.url.toStdString();
    // Without a disc folder no file is the disc's.
    EXPECT_FALSE(OfflineRequestRule::allows(QUrl(file(disc + "/Data/web/page.html")), QString()));
}

} // namespace
} // namespace korvane
