#pragma once

#include <QString>

#include <memory>

namespace korvane {

class AboutWindow;
class BackdropWindow;
class ExitWindow;
class Form;

// The main window's secondary windows of the shell, each made when first needed and kept for the
// main window's life: the About window, the exit window and the backdrop window.
class ShellWindows {
  public:
    // The backdrop follows the main window: touching it brings the main window back.
    explicit ShellWindows(Form& mainWindow);
    ~ShellWindows();
    ShellWindows(const ShellWindows&) = delete;
    ShellWindows& operator=(const ShellWindows&) = delete;

    AboutWindow& about();
    ExitWindow& exit();
    BackdropWindow& backdrop();

    // The backdrop shown full screen behind the main window, marked in use and titled with the
    // caption, then sent to the back.
    void showBackdrop(const QString& caption);
    // Whether the backdrop is in use; false before it is first made.
    bool backdropInUse() const;
    // Hides the backdrop when it has been made.
    void hideBackdrop();

  private:
    Form& m_mainWindow;
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<ExitWindow> m_exit;
    std::unique_ptr<BackdropWindow> m_backdrop;
};

} // namespace korvane
