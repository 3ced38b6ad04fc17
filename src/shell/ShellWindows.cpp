/*
 * Makes a secondary window on the first request for it and owns it from then on, while asking
 * about the backdrop or hiding it never makes one.
 */
#include "shell/ShellWindows.h"

#include "shell/AboutWindow.h"
#include "shell/BackdropWindow.h"
#include "shell/ExitWindow.h"

namespace korvane {

ShellWindows::ShellWindows(Form& mainWindow) : m_mainWindow(mainWindow) {}

// Defined here, where the three window types are complete, because unique_ptr needs that to delete
// them.
ShellWindows::~ShellWindows() = default;

AboutWindow& ShellWindows::about() {
    if (!m_about) m_about = std::make_unique<AboutWindow>();
    return *m_about;
}

ExitWindow& ShellWindows::exit() {
    if (!m_exit) m_exit = std::make_unique<ExitWindow>();
    return *m_exit;
}

BackdropWindow& ShellWindows::backdrop() {
    if (!m_backdrop) m_backdrop = std::make_unique<BackdropWindow>(m_mainWindow);
    return *m_backdrop;
}

void ShellWindows::showBackdrop(const QString& caption) {
    BackdropWindow& window = backdrop();
    window.Show();
    window.setInUse(true);
    window.setWindowState(2);
    window.setTitle(caption);
    // Comes last, since showing a window can raise it.
    window.lower();
}

bool ShellWindows::backdropInUse() const {
    return m_backdrop && m_backdrop->inUse();
}

void ShellWindows::hideBackdrop() {
    if (m_backdrop) m_backdrop->Hide();
}

} // namespace korvane
