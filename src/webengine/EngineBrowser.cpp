#include "webengine/EngineBrowser.h"

#include "webengine/RequestGate.h"

#include <QOpenGLContext>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

// The engine's own start-up step: it makes the OpenGL context that its views share with the
// program and marks the application as sharing contexts. Linked into the program, the engine
// runs it as the application starts; opened later, it only warns, and its first view would then
// look for a shared context that does not exist.
namespace QtWebEngineCore {
void initialize();
} // namespace QtWebEngineCore

namespace korvane {

namespace {

void prepareEngine() {
    if (QOpenGLContext::globalShareContext() == nullptr) QtWebEngineCore::initialize();
}

// Peer connections (WebRTC) and WebTransport sessions open their own sockets, past every
// request rule: a page could send anything to any host through a STUN or TURN server's address
// and its user name, or a QUIC session. A guarded view takes them out of every document before
// the document's own scripts run. The engine runs this script in each new document, but not in
// the first, empty document a frame has as it is made, which the page can reach at once: so the
// script also takes them out of a frame's window as the frame is inserted (by the page's parser,
// its scripts, in its shadow trees) and before each way to a frame's window or document hands it
// over; and a worker, nested workers too, gets them taken out before its own script runs.
const char* const kGuardName = "korvane-no-peer-connections";
const char* const kGuardSource = R"js((function () {
  const names = ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCDataChannel",
                 "RTCIceTransport", "RTCSctpTransport", "WebTransport"];
  // Takes the names out of a window or a worker, and makes every worker it starts do the same
  // before the worker's own script, nested workers too; the function's own text is the
  // worker's prelude.
  const strip = function strip(scope, names) {
    for (const name of names) {
      try { delete scope[name]; } catch (e) {}
      if (name in scope) {
        try { Object.defineProperty(scope, name, {value: undefined}); } catch (e) {}
      }
    }
    const prelude = "(" + strip + ")(self, " + JSON.stringify(names) + ");";
    for (const kind of ["Worker", "SharedWorker"]) {
      const Original = scope[kind];
      const own = Object.getOwnPropertyDescriptor(scope, kind);
      if (typeof Original !== "function" || !own || own.writable === false) continue;
      const Guarded = function (url, options) {
        if (!new.target) throw new scope.TypeError("Failed to construct '" + kind + "'");
        const base = scope.document ? scope.document.baseURI : scope.location.href;
        const absolute = new scope.URL(url, base).href;
        const module = options && options.type === "module";
        const body = prelude + (module ? "import " + JSON.stringify(absolute) + ";"
                                       : "importScripts(" + JSON.stringify(absolute) + ");");
        const blob = new scope.Blob([body], {type: "text/javascript"});
        return new Original(scope.URL.createObjectURL(blob), options);
      };
      Guarded.prototype = Original.prototype;
      Object.defineProperty(Original.prototype, "constructor", {value: Guarded});
      Object.defineProperty(scope, kind, {value: Guarded, writable: false});
    }
  };
  const hooked = new WeakSet();
  const guard = function (scope) {
    try {
      if (!scope || !scope.document) return; // another origin's window: out of reach anyway
    } catch (e) { return; }
    strip(scope, names);
    const frameProto = scope.HTMLIFrameElement && scope.HTMLIFrameElement.prototype;
    if (!frameProto || hooked.has(frameProto)) return;
    hooked.add(frameProto);
    const guardFrames = function (node) {
      try {
        if (node && node.querySelectorAll) {
          if (node.contentWindow !== undefined) guard(node.contentWindow);
          for (const frame of node.querySelectorAll("iframe, frame, object, embed"))
            guard(frame.contentWindow);
        }
      } catch (e) {}
    };
    const listen = function (target) {
      for (const type of ["DOMNodeInserted", "load"])
        target.addEventListener(type, event => guardFrames(event.target), true);
    };
    listen(scope);
    const attachShadow = scope.Element.prototype.attachShadow;
    Object.defineProperty(scope.Element.prototype, "attachShadow", {value: function (init) {
      const root = attachShadow.call(this, init);
      listen(root);
      return root;
    }});
    for (const kind of ["HTMLIFrameElement", "HTMLFrameElement", "HTMLObjectElement",
                        "HTMLEmbedElement"]) {
      const proto = scope[kind] && scope[kind].prototype;
      if (!proto) continue;
      for (const [property, toWindow] of [["contentWindow", v => v],
                                          ["contentDocument", v => v && v.defaultView]]) {
        const own = Object.getOwnPropertyDescriptor(proto, property);
        if (!own || !own.get) continue;
        Object.defineProperty(proto, property, {enumerable: own.enumerable, get: function () {
          const value = own.get.call(this);
          guard(toWindow(value));
          return value;
        }});
      }
      if (typeof proto.getSVGDocument === "function") {
        const getSVGDocument = proto.getSVGDocument;
        Object.defineProperty(proto, "getSVGDocument", {value: function () {
          const value = getSVGDocument.call(this);
          guard(value && value.defaultView);
          return value;
        }});
      }
    }
  };
  guard(window);
})();)js";

QWebEngineScript guardScript() {
    QWebEngineScript script;
    script.setName(QLatin1String(kGuardName));
    script.setSourceCode(QLatin1String(kGuardSource));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    return script;
}

} // namespace

EngineBrowser::EngineBrowser(QWidget* parent)
    : QWebEngineView(parent), m_gate(new RequestGate(this)) {
    // The gate sees this view's requests only, so views of one page can differ.
    page()->setUrlRequestInterceptor(m_gate);
    const auto changed = [this] {
        if (m_changed) m_changed();
    };
    connect(this, &QWebEngineView::urlChanged, this, changed);
    connect(this, &QWebEngineView::loadProgress, this, changed);
}

EngineBrowser::~EngineBrowser() {
    // The page outlives this body; no request may reach the gate once it is going.
    page()->setUrlRequestInterceptor(nullptr);
}

void EngineBrowser::setRequestRule(std::function<bool(const QUrl&)> allows) {
    const bool guarded = bool(allows);
    // Without a rule a local page may also embed and fetch web content, as any page may; with
    // one the engine keeps its own refusal of that as well, so the rule is not the only guard.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, !guarded);
    // With a rule, nothing leaves past it: no peer connections or WebTransport sessions (the
    // script), no addresses of this machine offered to peers, no names looked up ahead.
    QWebEngineScriptCollection& scripts = page()->scripts();
    for (const QWebEngineScript& script : scripts.find(QLatin1String(kGuardName)))
        scripts.remove(script);
    if (guarded) {
        scripts.insert(guardScript());
        settings()->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
        settings()->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    } else {
        settings()->resetAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly);
        settings()->resetAttribute(QWebEngineSettings::DnsPrefetchEnabled);
    }
    m_gate->setRule(std::move(allows));
}

void EngineBrowser::setChangeHandler(std::function<void()> handler) {
    m_changed = std::move(handler);
}

} // namespace korvane

extern "C" {

__attribute__((visibility("default"))) int korvane_web_interface_version() {
    return korvane::WebBrowser::kInterfaceVersion;
}

__attribute__((visibility("default"))) korvane::WebBrowser*
korvane_web_browser_new(QWidget* parent) {
    static const bool prepared = (korvane::prepareEngine(), true);
    Q_UNUSED(prepared);
    return new korvane::EngineBrowser(parent);
}
}
