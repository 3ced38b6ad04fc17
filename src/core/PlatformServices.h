#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QUrl;
class QWidget;

namespace korvane {

// Buttons, icons and answers of message boxes by their fixed numbers. Project files and scripts
// give these numbers (the MessageBox action's icon letters map onto them), so they never change.
namespace MsgBox {
enum Style : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
};
enum Answer : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
} // namespace MsgBox

// Every effect the runtime has outside itself goes through this interface, so that tests can put
// a recording fake in its place. The user-interface library installs the real one at start-up;
// until then a quiet fallback answers (it writes message boxes to the error stream).
class PlatformServices {
  public:
    virtual ~PlatformServices();

    // Shows a modal message box and returns the button the user chose (MsgBox::Answer).
    virtual int messageBox(const QString& prompt, int style, const QString& title) = 0;

    // Runs pending events once; the fallback does nothing when no event loop exists.
    virtual void doEvents();

    // Ends the process at once: no window is unloaded and nothing after the call runs, since a
    // script's End must leave no half-finished step behind it.
    virtual void endProcess(int exitCode);

    // Makes a font file usable by this program's text (the fallback has no text to draw).
    virtual bool registerFont(const QString& nativePath);

    // Plays a wave file (click and hover sounds); the fallback has no sound device and plays
    // nothing. Nothing is reported: a file that cannot be played is silence.
    virtual void playSound(const QString& nativePath);
    // Gets a wave file ready to be played, so that its first play starts as soon as later ones
    // do; returns at once, and the fallback does nothing.
    virtual void prepareSound(const QString& nativePath);

    // The title of message boxes that carry no title of their own: the application's title.
    virtual QString applicationTitle() const;

    // Empties the clipboard and, when text is not empty, puts it there. The fallback has no
    // clipboard.
    virtual void setClipboardText(const QString& text);

    // Prints an image of the window on the default printer; false when nothing was printed.
    virtual bool printWindow(QWidget& window);

    // Shows the print dialog for a document of pageCount pages over the parent window and sets
    // the printer up as the user chooses; true when the user asked to print. The fallback has no
    // dialog and prints nothing.
    virtual bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent);

    // Keeps the window above all others, or ends that.
    virtual void setAlwaysOnTop(QWidget& window, bool on);

    // Asks the system to power off or restart the machine; the system's own permission checks
    // decide. False when the request could not be made.
    virtual bool powerOff();
    virtual bool reboot();

    // Opens or closes the tray of the first optical drive; false when there is no drive or it
    // refused.
    virtual bool setOpticalTrayOpen(bool open);

    // Opens a document, folder or address with the desktop's opener; false when nothing opened.
    // The fallback has no desktop and opens nothing.
    virtual bool openUrl(const QUrl& url);
    // Starts a program with its arguments as a list, never through a shell, in the working folder
    // ("" keeps the current one); `elevated` asks the system for administrator rights first.
    // False when it did not start. The fallback starts nothing.
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              const QString& workingFolder, bool elevated);

    static PlatformServices& current();
    // Installs a replacement (or nullptr for the fallback); returns the previous one. The caller
    // keeps ownership.
    static PlatformServices* install(PlatformServices* services);
};

// The fallback services, also a convenient base for fakes that replace only one effect.
class DefaultPlatformServices : public PlatformServices {
  public:
    int messageBox(const QString& prompt, int style, const QString& title) override;
};

} // namespace korvane
