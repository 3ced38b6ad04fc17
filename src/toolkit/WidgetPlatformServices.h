#pragma once

#include "core/PlatformServices.h"

#include <memory>

namespace korvane {

// The platform services of the running program: real message boxes, pending events run through
// the application, the process ended through the application, the clipboard, printing, window
// order, power requests and the optical drive's tray.
class WidgetPlatformServices : public PlatformServices {
  public:
    int messageBox(const QString& prompt, int style, const QString& title) override;
    void doEvents() override;
    void endProcess(int exitCode) override;
    void setClipboardText(const QString& text) override;
    bool printWindow(QWidget& window) override;
    // The platform's print dialog, modal over the parent's window.
    bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) override;
    void setAlwaysOnTop(QWidget& window, bool on) override;
    // Through the login manager on the system bus, which asks the user when policy says so.
    bool powerOff() override;
    bool reboot() override;
    // The eject and close-tray requests on the first optical drive.
    bool setOpticalTrayOpen(bool open) override;
    void playSound(const QString& nativePath) override;
    void prepareSound(const QString& nativePath) override;
    // Registers the font with the application's font database.
    bool registerFont(const QString& nativePath) override;
    // The desktop's opener; programs through QProcess with an argument list (pkexec when
    // elevated).
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingFolder, bool elevated) override;

    // Installs one instance for the rest of the run; the program calls it at start.
    static void install();

  protected:
    // The printer a window is printed on: the system's default printer, or none when the
    // system has none.
    virtual std::unique_ptr<QPrinter> windowPrinter();
};

} // namespace korvane
