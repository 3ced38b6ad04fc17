#include "controls/media/WebEngineModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>

// Qt Gui's setter of the program's shared context, the one QOpenGLContext::globalShareContext
// answers with; Qt exports it without a public declaration.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace korvane {

const char* const WebEngineModule::kFileName = "libkorvane_webengine.so";

namespace {

QStringList& extraFolders() {
    static QStringList folders;
    return folders;
}

} // namespace

void WebEngineModule::prepareApplication() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Named before the application exists, so that the application makes none of its own at
    // its start. The context lives as long as the program: every context of the engine shares
    // with it.
    if (QOpenGLContext::globalShareContext() == nullptr)
        qt_gl_set_global_share_context(new QOpenGLContext);
}

namespace {

// Makes the shared context named at the start, right before the engine needs it.
void makeSharedContext() {
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (shared == nullptr || shared->isValid()) return;
    shared->setScreen(QGuiApplication::primaryScreen());
    if (!shared->create()) qWarning("Web view: no OpenGL context could be made for the engine");
}

} // namespace

WebEngineModule& WebEngineModule::shared() {
    static WebEngineModule module(QStringList{QCoreApplication::applicationDirPath()} +
                                  extraFolders());
    return module;
}

void WebEngineModule::addSearchFolder(const QString& folder) {
    extraFolders().append(folder);
}

WebEngineModule::WebEngineModule(QStringList folders) : m_folders(std::move(folders)) {}

QString WebEngineModule::locate() const {
    for (const QString& folder : m_folders) {
        if (folder.isEmpty()) continue;
        const QFileInfo file(QDir(folder).filePath(QLatin1String(kFileName)));
        if (file.isFile()) return file.absoluteFilePath();
    }
    return {};
}

bool WebEngineModule::present() const {
    return !locate().isEmpty();
}

bool WebEngineModule::load() {
    if (m_loaded) return *m_loaded;
    m_loaded = false;
    const QString path = locate();
    if (path.isEmpty()) return false;
    m_library.setFileName(path);
    // Every symbol the module needs is bound as it is opened: a module built against an engine
    // that lacks one of them then fails to open here, and its web views take the path of a
    // machine without a web component, instead of ending the whole program the first time the
    // missing function is called.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    makeSharedContext();
    if (!m_library.load()) {
        qWarning("Web view: the web module cannot be opened: %s",
                 qPrintable(m_library.errorString()));
        return false;
    }
    const auto version = reinterpret_cast<KorvaneWebInterfaceVersion>(
        m_library.resolve("korvane_web_interface_version"));
    const auto create =
        reinterpret_cast<KorvaneWebBrowserNew>(m_library.resolve("korvane_web_browser_new"));
    if (version == nullptr || create == nullptr || version() != WebBrowser::kInterfaceVersion) {
        qWarning("Web view: the web module does not fit this runtime");
        m_library.unload();
        return false;
    }
    m_create = create;
    m_loaded = true;
    return true;
}

WebBrowser* WebEngineModule::createBrowser(QWidget* parent) {
    return load() ? m_create(parent) : nullptr;
}

} // namespace korvane
