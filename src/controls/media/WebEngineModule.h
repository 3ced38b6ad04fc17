#pragma once

#include "controls/media/WebBrowser.h"

#include <QLibrary>
#include <QStringList>

#include <optional>

class QWidget;

namespace korvane {

// The web module: the shared library that holds the browser engine, opened from the
// executable's folder the first time a page needs a browser, never at start, because the engine
// brings scores of libraries and its own graphics set-up that most discs never use. When it is
// missing or cannot be opened, web objects take the path of a machine without a web component.
class WebEngineModule {
  public:
    // The module's file name inside a folder.
    static const char* const kFileName;

    // Runs before the application object is made. The engine draws through OpenGL contexts
    // that share their objects with one context of the whole program, which the application
    // makes at its start when asked to then; making it at the start would load the OpenGL
    // driver (tens of megabytes and half a second on a software renderer) for discs that never
    // show a web page. So the program names a shared context at once and makes it only when the
    // module is opened; without that, the engine warns twice on the first page with a web view.
    static void prepareApplication();
    // The runtime's module, looked for in the executable's folder and in the folders added.
    static WebEngineModule& shared();
    // Adds a folder to the shared module's search (the build's folder for test programs).
    static void addSearchFolder(const QString& folder);

    explicit WebEngineModule(QStringList folders);
    WebEngineModule(const WebEngineModule&) = delete;
    WebEngineModule& operator=(const WebEngineModule&) = delete;

    // Whether a module file lies in one of the folders; opens nothing.
    bool present() const;
    // Opens the module once; true when it is open and speaks this runtime's interface.
    bool load();
    // A browser child of the parent, or null without a module.
    WebBrowser* createBrowser(QWidget* parent);

  private:
    QString locate() const;

    QStringList m_folders;
    QLibrary m_library;
    std::optional<bool> m_loaded;
    KorvaneWebBrowserNew m_create = nullptr;
};

} // namespace korvane
