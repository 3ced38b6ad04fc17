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
