#include "RecordingMainWindow.h"
#include "ShellProject.h"
#include "controls/media/WebView.h"
#include "support/LoadedLibraries.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "support/ui/WebDisplay.h"
#include "windows/LoopbackHttpServer.h"
#include "windows/WindowCapture.h"

#include <QComboBox>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

TEST(WebPageUnderXvfb, RunsTheDisplayTests) {
    if (onWebDisplay()) GTEST_SKIP() << "already on the web display";
    const WebDisplayRun run = runOnWebDisplay("WebPageDisplay.*");
    if (!run.skipped.isEmpty()) GTEST_SKIP() << run.skipped.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

// The browser engine's own library and the runtime's module that brings it.
const QString kEngineLibrary = QStringLiteral("libQt6WebEngineCore");
const QString kWebModule = QStringLiteral("libkorvane_webengine");

// Builds a page whose web view "Site" lies between two labels where no web view can be made:
// the page is built whole without it, its web actions change nothing, and neither the web module
// nor the engine is ever loaded.
void expectThePageWithoutItsWebView() {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.member("name.nme", "1#WEB#1#Site\r\n");
    project.page(
        "1", {formRecord("Web"), labelRecord(1, ""),
              record({"web", "1", "0", "300", "300", "3000", "4000", "Data\\web\\one.html", "0"}),
              labelRecord(2, "")});
    project.build();
    RecordingMainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    EXPECT_EQ(window.controlArray(QStringLiteral("web")), nullptr);
    ASSERT_NE(window.labels.element(2), nullptr);
    EXPECT_TRUE(window.labels.element(2)->isVisibleTo(&window));
    QString text = QStringLiteral("loadWEB***Sepa***Site***Sepa***Refresh");
    window.MainWindow::runAction(text);
    EXPECT_FALSE(LoadedLibraries::contains(kEngineLibrary));
    EXPECT_FALSE(LoadedLibraries::contains(kWebModule));
}

// Where no browser can run (here the offscreen display) the page is built without its web view:
// start-up does not pay for the engine.
TEST(WebPage, BuildsWithoutItsWebViewAndNeverLoadsTheEngineWhereNoBrowserRuns) {
    if (onWebDisplay()) GTEST_SKIP() << "runs off the web display";
    expectThePageWithoutItsWebView();
}

// A web module built against an engine that lacks a function it calls is refused as it is
// opened: on a display where a browser could run, the page is built without its web view and
// the program goes on, where opening it lazily ended the program at the page's first browser.
TEST(WebPageUnderXvfb, APageLeavesItsWebViewOutWhenTheModulesEngineLacksAFunction) {
    if (onWebDisplay()) GTEST_SKIP() << "already on the web display";
    const WebDisplayRun run = runOnWebDisplay("WebPageWithUnresolvedModule.*",
                                              QStringLiteral(KORVANE_UNRESOLVED_WEB_MODULE_DIR));
    if (!run.skipped.isEmpty()) GTEST_SKIP() << run.skipped.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST(WebPageWithUnresolvedModule, BuildsThePageWithoutItsWebView) {
    if (!onWebDisplay()) GTEST_SKIP() << "runs under Xvfb only";
    expectThePageWithoutItsWebView();
}

QByteArray htmlPage(const char* title) {
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + title +
           "</body></html>";
}

// A page whose web view "Site" opens a local file of the program folder; the "loadWEB" actions
// the label scripts would run move it between pages and back.
TEST(WebPageDisplay, AWebRecordShowsItsLocalFileAndLoadWebNavigatesIt) {
    if (!onWebDisplay()) GTEST_SKIP() << "runs under Xvfb only";
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.dataFile("web/one.html", htmlPage("one"));
    project.dataFile("web/two.html", htmlPage("two"));
    project.member("name.nme", "1#WEB#1#Site\r\n");
    project.page("1", {formRecord("Web"), record({"web", "1", "0", "300", "300", "3000", "4000",
                                                  "Data\\web\\one.html", "0"})});
    project.build();
    // The engine comes in with the first page that has a web view, not with the program.
    EXPECT_FALSE(LoadedLibraries::contains(kEngineLibrary));
    RecordingMainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    EXPECT_TRUE(LoadedLibraries::contains(kWebModule));
    EXPECT_TRUE(LoadedLibraries::contains(kEngineLibrary));
    WebView* view = window.webViews().element(1);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisibleTo(&window));
    ASSERT_TRUE(showsPage(*view, "one"));

    const auto run = [&](const QString& action) {
        QString text = action;
        window.MainWindow::runAction(text);
    };
    ASSERT_TRUE(loadsPage(
        *view, [&] { run("loadWEB***Sepa***Site***Sepa***Data\\web\\two.html"); }, "two"));
    EXPECT_EQ(view->addressBox().currentText(), view->currentAddress());
    ASSERT_TRUE(loadsPage(
        *view, [&] { run("loadWEB***Sepa***Site***Sepa***Go Back"); }, "one"));
    ASSERT_TRUE(loadsPage(
        *view, [&] { run("loadWEB***Sepa***Site***Sepa***Go Forward"); }, "two"));
    // The title can come before the address has followed the navigation.
    const auto showsTwo = [&] {
        return view->pageTitle() == "two" && view->currentAddress().endsWith("two.html");
    };
    ASSERT_TRUE(waitUntil(showsTwo)) << view->currentAddress().toStdString();

    // A name the page lacks moves nothing; an address that climbs out of the program folder
    // leaves the view empty. Going back from there shows the page shown before both actions:
    // had the first moved the view, going back would show what it moved to.
    const QString shown = view->currentAddress();
    run("loadWEB***Sepa***Elsewhere***Sepa***Data\\web\\one.html");
    EXPECT_EQ(view->currentAddress(), shown);
    run("loadWEB***Sepa***Site***Sepa***..\\web\\one.html");
    // The address follows the navigation as it starts, the title once its page (the browser's
    // error page) has come: going back before then would call the navigation off and go back
    // from the page before it.
    ASSERT_TRUE(
        waitUntil([&] { return view->currentAddress() != shown && view->pageTitle() != "two"; }));
    EXPECT_FALSE(view->currentAddress().contains("one.html"))
        << view->currentAddress().toStdString();
    run("loadWEB***Sepa***Site***Sepa***Go Back");
    EXPECT_TRUE(waitUntil(showsTwo)) << view->currentAddress().toStdString();
}

// Builds the project and shows its first page in the window; the page's web view 1, if any.
WebView* shownWebView(PageProject& project, RecordingMainWindow& window) {
    project.build();
    window.Load();
    EXPECT_TRUE(window.lastBuildSucceeded());
    window.show();
    return window.webViews().element(1);
}

// The old page of a page change is photographed as the screen shows it. A web view's page
// reaches the screen apart from the window's own image, and is in the photograph all the same.
TEST(WebPageDisplay, ThePhotographOfTheShownPageHoldsTheWebViewsPage) {
    if (!onWebDisplay()) GTEST_SKIP() << "runs under Xvfb only";
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.dataFile("web/red.html", "<html><head><title>red</title></head>"
                                     "<body style=\"background:#ff0000\"></body></html>");
    project.page("1", {formRecord("Web"), record({"web", "1", "0", "300", "300", "3000", "4000",
                                                  "Data\\web\\red.html", "0"})});
    RecordingMainWindow window;
    WebView* view = shownWebView(project, window);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(showsPage(*view, "red"));
    const QWidget* browser = view->browser();
    const QPoint centre = browser->mapTo(&window, browser->rect().center());
    // The page is drawn a moment after its title comes.
    ASSERT_TRUE(waitUntil([&] {
        return WindowCapture::captureFormClient(&window).pixelColor(centre) == QColor(Qt::red);
    }));
    const QImage shown = WindowCapture::captureShownClient(&window);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(centre), QColor(Qt::red));
}

// A local page of the disc that reaches for a server in every way a page can: a link over the
// whole page, an image, a frame, a script, a fetch and a socket. Its title becomes "tried" once
// the image, the frame, the fetch and the socket have each succeeded or failed.
QByteArray reachingPage(const LoopbackHttpServer& server) {
    QString page = QStringLiteral(R"html(<html><head><title>loading</title></head><body>
<a href="SERVER/away.html" style="position:fixed;left:0;top:0;right:0;bottom:0;z-index:9">away</a>
<script>
let left = 4;
function tried() { if (--left == 0) document.title = "tried"; }
</script>
<img src="SERVER/image.png" onload="tried()" onerror="tried()">
<iframe src="SERVER/frame.html" onload="tried()"></iframe>
<script src="SERVER/script.js"></script>
<script>
fetch("SERVER/data").then(tried, tried);
const socket = new WebSocket("SERVER/socket".replace("http", "ws"));
socket.onclose = tried;
</script></body></html>)html");
    page.replace(QStringLiteral("SERVER"), server.url(""));
    return page.toUtf8();
}

// An offline view (as every web view starts) sends nothing to a server: not the page's
// subresources, not a followed link, not an address it is sent to. Online, the same page reaches
// the server every way, and offline again it stops.
TEST(WebPageDisplay, AnOfflineViewSendsNoRequestAndAnOnlineViewDoes) {
    if (!onWebDisplay()) GTEST_SKIP() << "runs under Xvfb only";
    RecordingServices services;
    ScopedServices installed(services);
    LoopbackHttpServer server;
    server.route("/away.html", {200, htmlPage("away"), true, -1, "text/html"});
    server.route("/frame.html", {200, htmlPage("frame"), true, -1, "text/html"});
    server.route("/script.js", {200, "let served = 1;", true, -1, "text/javascript"});
    server.route("/data", {200, "data", true, -1, "text/plain"});
    PageProject project;
    project.dataFile("web/reach.html", reachingPage(server));
    project.dataFile("web/fence.html", htmlPage("fence"));
    project.member("name.nme", "1#WEB#1#Site\r\n");
    project.page("1", {formRecord("Web"), record({"web", "1", "0", "300", "300", "6000", "6000",
                                                  "Data\\web\\reach.html", "0"})});
    RecordingMainWindow window;
    WebView* view = shownWebView(project, window);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isOffline());
    const auto run = [&](const QString& action) {
        QString text = action;
        window.MainWindow::runAction(text);
    };
    const auto clickTheLink = [&] {
        QWidget* surface = view->browser()->focusProxy();
        ASSERT_NE(surface, nullptr);
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, surface->rect().center());
    };
    // A page of the disc, which the view may open offline too, loaded after an address that
    // must not be reached: once it shows, that address was refused or would have reached the
    // server. The titles shown on the way are kept.
    QStringList titlesShown;
    const auto fence = [&] {
        run("loadWEB***Sepa***Site***Sepa***Data\\web\\fence.html");
        EXPECT_TRUE(waitUntil([&] {
            titlesShown << view->pageTitle();
            return view->pageTitle() == "fence";
        })) << "the disc's own page did not show";
    };
    // The paths a page reaches for, which an offline view never sends.
    const QByteArrayList reachedFor = {"/image.png", "/frame.html", "/script.js",
                                       "/data",      "/socket",     "/away.html"};

    ASSERT_TRUE(showsPage(*view, "tried"));
    clickTheLink();
    ASSERT_TRUE(waitUntil([&] { return view->currentAddress().endsWith("/away.html"); }));
    run("loadWEB***Sepa***Site***Sepa***URL#" + server.url("/away.html"));
    fence();
    EXPECT_TRUE(server.requestedPaths().isEmpty()) << server.requestedPaths().join(' ').data();
    EXPECT_FALSE(titlesShown.contains("away"));

    view->setOffline(false);
    run("loadWEB***Sepa***Site***Sepa***Data\\web\\reach.html");
    ASSERT_TRUE(showsPage(*view, "tried"));
    for (const char* path : {"/image.png", "/frame.html", "/script.js", "/data", "/socket"})
        EXPECT_TRUE(server.requestedPaths().contains(path)) << path;
    clickTheLink();
    ASSERT_TRUE(showsPage(*view, "away"));

    // The page's own icon may still be on its way: what counts is that nothing the page reaches
    // for is sent again.
    view->setOffline(true);
    const qsizetype reached = server.requestedPaths().size();
    run("loadWEB***Sepa***Site***Sepa***Data\\web\\reach.html");
    ASSERT_TRUE(showsPage(*view, "tried"));
    run("loadWEB***Sepa***Site***Sepa***URL#" + server.url("/away.html"));
    titlesShown.clear();
    fence();
    const QByteArrayList later = server.requestedPaths().mid(reached);
    for (const QByteArray& path : reachedFor)
        EXPECT_FALSE(later.contains(path)) << path.data();
    EXPECT_FALSE(titlesShown.contains("away"));
}

// Listeners on 127.0.0.1 that a page may try to reach past the request rule: STUN and QUIC
// over UDP, TURN and a preconnection over TCP. Each keeps what reached it.
class PeerListeners {
  public:
    PeerListeners() {
        for (QUdpSocket* socket : {&m_stun, &m_quic}) {
            socket->bind(QHostAddress::LocalHost, 0);
            QObject::connect(socket, &QUdpSocket::readyRead, [this, socket] {
                while (socket->hasPendingDatagrams()) {
                    socket->receiveDatagram();
                    m_reached << (socket == &m_stun ? "stun" : "quic");
                }
            });
        }
        for (QTcpServer* server : {&m_turn, &m_preconnect}) {
            server->listen(QHostAddress::LocalHost, 0);
            QObject::connect(server, &QTcpServer::newConnection, [this, server] {
                while (QTcpSocket* socket = server->nextPendingConnection()) {
                    m_reached << (server == &m_turn ? "turn" : "preconnect");
                    socket->setParent(server);
                }
            });
        }
    }
    bool listening() const {
        return m_stun.state() == QAbstractSocket::BoundState &&
               m_quic.state() == QAbstractSocket::BoundState && m_turn.isListening() &&
               m_preconnect.isListening();
    }
    QString fill(QString page) const {
        return page.replace("STUN", QString::number(m_stun.localPort()))
            .replace("QUIC", QString::number(m_quic.localPort()))
            .replace("TURN", QString::number(m_turn.serverPort()))
            .replace("PRECONNECT", QString::number(m_preconnect.serverPort()));
    }
    const QStringList& reached() const { return m_reached; }

  private:
    QUdpSocket m_stun;
    QUdpSocket m_quic;
    QTcpServer m_turn;
    QTcpServer m_preconnect;
    QStringList m_reached;
};

// A local page of the disc that tries every way past the request rule it can: a peer connection
// with a STUN and a TURN-over-TCP server whose user name carries data, the same from frames of
// its own (parsed, inserted by a script, in a shadow tree, nested), a WebTransport session (QUIC
// over UDP) from the page, from a worker and from a worker that one starts, and a preconnection
// hint. Its title becomes "tried
// ..." once each attempt has been made and has failed or had its time (with the page's name); the
// rest of the title says how each went.
QByteArray peerPage(const PeerListeners& listeners, const QString& name) {
    return listeners
        .fill(QStringLiteral(R"html(<html><head><title>loading</title>
<link rel="preconnect" href="http://127.0.0.1:PRECONNECT/">
</head><body><iframe id="frame" src="about:blank"></iframe><script>
const results = [];
function done(what) {
  results.push(what);
  if (results.length == 7) document.title = "tried NAME " + results.join(" ");
}
function peer(scope, what) {
  try {
    const pc = new scope.RTCPeerConnection({iceServers: [
      {urls: "stun:127.0.0.1:STUN"},
      {urls: "turn:127.0.0.1:TURN?transport=tcp", username: "secret-data", credential: "x"}]});
    pc.createDataChannel("data");
    pc.createOffer().then(offer => pc.setLocalDescription(offer)).then(
      () => setTimeout(() => done(what + ":offered"), 3000), e => done(what + ":" + e.name));
  } catch (e) { done(what + ":" + e.name); }
}
function transport(scope, report) {
  try {
    const session = new scope.WebTransport("https://127.0.0.1:QUIC/");
    session.closed.catch(() => {});
    session.ready.then(() => report("opened"), e => report(e.name));
  } catch (e) { report(e.name); }
}
peer(window, "page");
peer(document.getElementById("frame").contentWindow, "frame");
// Frames a script inserts, reached by index while they still hold their first, empty document:
// one loading a page of the disc, one in a shadow tree, one written into a frame.
const loading = document.createElement("iframe");
loading.src = "blank.html";
document.body.appendChild(loading);
peer(window[1], "indexed");
const host = document.createElement("div");
document.body.appendChild(host);
const shadow = host.attachShadow({mode: "closed"});
shadow.appendChild(document.createElement("iframe"));
peer(shadow.firstChild.contentWindow, "shadow");
window[0].document.body.innerHTML = "<iframe></iframe>";
peer(window[0][0], "nested");
transport(window, what => done("transport:" + what));
// A worker, and a worker that it starts, each try a session.
const workerSource = `
  function attempt(what) {
    return new Promise(done => {
      if (typeof WebTransport === "undefined") return done(what + ":none");
      try {
        const session = new WebTransport("https://127.0.0.1:QUIC/");
        session.closed.catch(() => {});
        session.ready.then(() => done(what + ":opened"), e => done(what + ":" + e.name));
      } catch (e) { done(what + ":" + e.name); }
    });
  }
  if (self.name == "inner") attempt("inner").then(postMessage);
  else attempt("worker").then(result => {
    if (typeof Worker === "undefined") return postMessage(result + " inner:unsupported");
    const inner = new Worker(location.href, {name: "inner"});
    inner.onmessage = e => postMessage(result + " " + e.data);
    inner.onerror = e => { e.preventDefault(); postMessage(result + " inner:error"); };
  });`;
try {
  const worker = new Worker(URL.createObjectURL(new Blob([workerSource])));
  worker.onmessage = e => done(e.data);
  worker.onerror = e => { e.preventDefault(); done("worker:error"); };
} catch (e) { done("worker:" + e.name); }
</script></body></html>)html"))
        .replace("NAME", name)
        .toUtf8();
}

// While offline (as every view starts) a page sends nothing by any way past the request rule:
// no STUN request, no TURN allocation carrying its user name, no QUIC packet, no preconnection.
// Online the same page reaches the STUN and TURN servers (so the listeners hear what is sent),
// and offline again it stops. Each turn has listeners of its own, so that nothing the page of
// an earlier turn still had on its way is counted.
TEST(WebPageDisplay, AnOfflineViewOpensNoPeerConnectionTransportOrPreconnection) {
    if (!onWebDisplay()) GTEST_SKIP() << "runs under Xvfb only";
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.dataFile("web/blank.html", htmlPage("blank"));
    project.member("name.nme", "1#WEB#1#Site\r\n");
    project.page("1", {formRecord("Web"), record({"web", "1", "0", "300", "300", "3000", "3000",
                                                  "Data\\web\\blank.html", "0"})});
    RecordingMainWindow window;
    WebView* view = shownWebView(project, window);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(showsPage(*view, "blank"));
    EXPECT_TRUE(view->isOffline());

    const struct {
        const char* what;
        bool offline;
    } turns[] = {{"offline", true}, {"online", false}, {"offline again", true}};
    std::vector<std::unique_ptr<PeerListeners>> kept;
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.what);
        const PeerListeners& listeners = *kept.emplace_back(std::make_unique<PeerListeners>());
        ASSERT_TRUE(listeners.listening());
        const QString name = QStringLiteral("peer%1.html").arg(kept.size());
        project.dataFile("web/" + name, peerPage(listeners, name));
        view->setOffline(turn.offline);
        QString go = "loadWEB***Sepa***Site***Sepa***Data\\web\\" + name;
        window.MainWindow::runAction(go);
        // The page says when it has made its attempts, and how they went.
        ASSERT_TRUE(waitUntil([&] { return view->pageTitle().startsWith("tried " + name); }, 60000))
            << view->pageTitle().toStdString();
        const std::string how = view->pageTitle().toStdString();
        if (turn.offline) {
            EXPECT_FALSE(waitUntil([&] { return !listeners.reached().isEmpty(); }, 5000))
                << how << ": " << listeners.reached().join(' ').toStdString();
        } else {
            // Every frame was reached and made its offer: the guarded turns reached them too.
            for (const char* peer : {"page", "frame", "indexed", "shadow", "nested"})
                EXPECT_TRUE(view->pageTitle().contains(QStringLiteral("%1:offered").arg(peer)))
                    << how;
            for (const char* worker : {"worker", "inner"})
                EXPECT_TRUE(
                    view->pageTitle().contains(QStringLiteral("%1:WebTransportError").arg(worker)))
                    << how;
            EXPECT_TRUE(waitUntil(
                [&] {
                    return listeners.reached().contains("stun") &&
                           listeners.reached().contains("turn");
                },
                30000))
                << how << ": " << listeners.reached().join(' ').toStdString();
        }
    }
}

} // namespace
