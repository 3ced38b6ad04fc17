#pragma once

#include "core/ListModel.h"
#include "runtime/RuntimeVariables.h"
#include "storage/ProjectStorage.h"
#include "toolkit/ControlArray.h"
#include "toolkit/FileListBox.h"
#include "toolkit/Form.h"
#include "toolkit/HiddenField.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/OptionButton.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Shape.h"
#include "toolkit/Timer.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace korvane {

// The main window as the page loader sees it: the window, its control arrays of page objects
// with their design-time elements 0, its hidden fields and lists, its archives and variables,
// and the page-level state the page records leave behind. The shell's main window builds on it
// and adds the start, the event handlers and the timers' work.
class PageWindow : public Form {
    Q_OBJECT
  public:
    explicit PageWindow(QWidget* parent = nullptr);
    ~PageWindow() override;

    // Runs one action of the action language (the main window's ExecuteTag).
    virtual void ExecuteTag(QString& StringToExe);

    // The shell's backdrop and About windows, for the page loader and the actions, which do not
    // know the shell. Without a shell (the loader's own tests) there is no such window and these
    // do nothing.
    // The backdrop steps of window-state codes "5" and "6": the backdrop shown full screen
    // behind this window, tagged "ok" and titled with this window's caption.
    virtual void showBackdropWindow() {}
    // Whether the backdrop is in use (its Tag is "ok").
    virtual bool backdropWindowInUse() const { return false; }
    virtual void hideBackdropWindow() {}
    // Shows the About window without modality.
    virtual void showAboutWindow() {}
    // Variable references in texts: "{var}" whole values and inline references.
    QString changeVer(const QString& txt) const;
    QString changeVerfromString(QString& txt) const;
    // Whether a font name is among the installed screen fonts (letter case ignored).
    bool chk_fnt(const QString& name) const;

    // A control array of page objects by its name ("Label1", "pic", "o" ...); null for a kind
    // whose control does not exist in this build.
    AnyControlArray* controlArray(const QString& name);
    // The names of the arrays in the order the page build clears them.
    static const std::vector<const char16_t*>& clearingOrder();

    // Archives, lists and variables.
    ProjectStorage storage;
    ListModel List1;     // variables
    ListModel namelist;  // object directory
    ListModel pageslist; // page names
    ListModel fntlst;    // installed screen fonts
    ListModel lk;        // actions being run
    RuntimeVariables variables{List1};

    // Hidden fields; writing page or pat builds a page, writing Text1 applies the window state.
    HiddenField page;
    HiddenField pat;
    HiddenField Text1;  // WindowStateCode
    HiddenField Text2;  // window kind
    HiddenField Text11; // TransitionCode
    HiddenField v;      // intro movie
    HiddenField de;     // "1" until the first navigation
    HiddenField frma;   // "1" once the first page's open actions have run
    HiddenField pos;    // "1" once a bordered window has been centred

    // Page-level state of the page records.
    QString pageTag; // the page-open TagScript (the design keeps it in the window's Tag)
    QString bkSrc;
    QString xmlsn;
    int32_t pageHeight = 0;
    int32_t pageWidth = 0;
    int32_t borderWidth = 0;
    int32_t captionHeight = 0;
    int16_t afstme = 0;
    bool snapshotEnabled = false;
    bool png_prs = false;
    bool pageHasPdf = false;
    bool hasTitleBar = false;
    int16_t previousPage = 0;

    // Fixed controls of the window.
    Label* Label3 = nullptr;        // hover status line
    Label* Label2 = nullptr;        // rectangle of the page movie
    Image* gr = nullptr;            // hover picture
    Image* Imagexxx = nullptr;      // page background source
    PictureBox* Picture9 = nullptr; // snapshot of the old page during a build
    PictureBox* Picture5 = nullptr; // old page for the transition
    PictureBox* Picture8 = nullptr; // placeholder of a missing PDF viewer
    Shape* Shape1 = nullptr;        // window frame under a custom title bar
    OptionButton* Option1 = nullptr;
    FileListBox* l = nullptr;     // background music playlist
    FileListBox* File1 = nullptr; // lists the extraction folder at exit

    // Control arrays of page objects (kinds whose control exists in this build).
    ControlArray<Label> Label1;
    ControlArray<Image> pic;
    ControlArray<OptionButton> o;
    ControlArray<PictureBox> Picture2;
    ControlArray<FileListBox> File;

    // Timers of the window.
    Timer Timer3; // 400 ms after the first page: its open actions
    Timer Timer6; // 10 ms: the page transition

  private:
    template <class T> T* fixedControl(const QString& name, bool visible = false);
};

} // namespace korvane
