#pragma once

#include "controls/buttons/CandyButton.h"
#include "controls/buttons/PushButton.h"
#include "controls/buttons/ThreePictureButton.h"
#include "controls/media/BackgroundMusicList.h"
#include "controls/media/EmbeddedMediaPlayer.h"
#include "controls/media/MediaPlayer.h"
#include "controls/media/PdfView.h"
#include "controls/media/PositionSlider.h"
#include "controls/media/WebView.h"
#include "controls/pictures/AlphaShape.h"
#include "controls/pictures/AnimatedGif.h"
#include "controls/presentation/CounterTimer.h"
#include "controls/presentation/SlideShow.h"
#include "controls/presentation/ThumbnailGallery.h"
#include "core/ListModel.h"
#include "core/LowerCaseLookup.h"
#include "runtime/AlphaPictureArray.h"
#include "runtime/ButtonArray.h"
#include "runtime/ObjectDirectoryIndex.h"
#include "runtime/PagePictures.h"
#include "runtime/RuntimeVariables.h"
#include "runtime/TextListTemplates.h"
#include "runtime/TileArray.h"
#include "storage/ProjectStorage.h"
#include "toolkit/AfterFirstPaint.h"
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

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class ActionRunner;

// The main window's shared state: the window every page is built on, its control arrays of page
// objects with their templates (element 0), its fixed controls, hidden fields and lists, the
// project's archives and variables, and the page-level values the page records leave behind.
// The loader, the actions and the shell all work on it; what it does not do itself (run an
// action, show the shell's windows) they reach through the host interfaces PageHost and
// ActionHost. A value that one subsystem writes is private, with a setter named for that step.
class PageSurface : public Form {
    Q_OBJECT
  public:
    explicit PageSurface(QWidget* parent = nullptr);
    ~PageSurface() override;

    // A text that is a whole-value reference ("{var}name") becomes the variable's value; any
    // other text, or a reference that cannot be read, comes back as it is.
    QString resolveWholeReference(const QString& text) const;
    // Expands the first inline reference of text in place and returns it.
    QString expandInlineReference(QString& text) const;
    // Whether a font name is among the installed screen fonts (letter case ignored).
    bool isFontInstalled(const QString& name) const;

    // A control array of page objects by the name page files and scripts use ("Label1", "pic",
    // "o", "Picture2", "File" ...); null for a kind whose control does not exist in this build.
    AnyControlArray* controlArray(const QString& name);
    // The names of the arrays in the order the page build clears them.
    static const std::vector<const char16_t*>& clearingOrder();

    // The project's archives and its runtime variables (items of variableList).
    ProjectStorage storage;
    // The pictures of the pages' records, decoded ahead of their steps and kept.
    PagePictures pagePictures;
    ListModel variableList;    // runtime variables, "name#ver#value"
    ListModel objectDirectory; // "page#type#index#name" of every named page object
    ObjectDirectoryIndex objectDirectoryIndex{objectDirectory};
    ListModel pageNames;      // page names with their numbers
    ListModel installedFonts; // installed screen fonts
    ListModel pendingActions; // the actions of the script being run
    RuntimeVariables variables{variableList};

    // Hidden fields. Writing pageNumber or appFolder builds a page, writing windowStateCode
    // applies the window state (the shell attaches those handlers).
    HiddenField pageNumber;             // number of the current page, "1" at start
    HiddenField appFolder;              // application folder with one trailing separator
    HiddenField windowStateCode;        // WindowStateCode of the page
    HiddenField windowKind;             // first character of the page's window kind
    HiddenField transitionCode;         // TransitionCode of the page
    HiddenField introMovie;             // intro movie of the first page
    HiddenField firstNavigationPending; // "1" until the first navigation
    HiddenField firstPageOpened;        // "1" once the first page's open actions have run
    HiddenField windowCentred;          // "1" once a bordered window has been centred

    // Page-level values of the page records, written by the page loader.
    const QString& openingScript() const { return m_openingScript; }
    void setOpeningScript(const QString& script) { m_openingScript = script; }
    const QString& backgroundMember() const { return m_backgroundMember; }
    void setBackgroundMember(const QString& member) { m_backgroundMember = member; }
    const QString& opacityText() const { return m_opacityText; }
    void setOpacityText(const QString& text) { m_opacityText = text; }
    int32_t pageHeight() const { return m_pageHeight; }
    void setPageHeight(int32_t height) { m_pageHeight = height; }
    int32_t pageWidth() const { return m_pageWidth; }
    void setPageWidth(int32_t width) { m_pageWidth = width; }
    bool pageHasPdf() const { return m_pageHasPdf; }
    void setPageHasPdf(bool has) { m_pageHasPdf = has; }
    // True while the loader builds an alpha picture and lets events run; navigation waits.
    bool buildingAlphaPicture() const { return m_buildingAlphaPicture; }
    void setBuildingAlphaPicture(bool building) { m_buildingAlphaPicture = building; }
    // Whether the loader has placed and shown the window once.
    bool windowPlaced() const { return m_windowPlaced; }
    void setWindowPlaced(bool placed) { m_windowPlaced = placed; }
    // Whether the next build may cover the window with a snapshot of the old page.
    bool snapshotEnabled() const { return m_snapshotEnabled; }
    void setSnapshotEnabled(bool enabled) { m_snapshotEnabled = enabled; }

    // Values the start measures or decides.
    int32_t borderWidth() const { return m_borderWidth; }
    int32_t captionHeight() const { return m_captionHeight; }
    void setFrameMetrics(int32_t borderWidth, int32_t captionHeight);
    bool hasTitleBar() const { return m_hasTitleBar; }
    void setHasTitleBar(bool has) { m_hasTitleBar = has; }
    // The start's steps that wait until the first page is on the screen (the object directory
    // and the title bar of a large archive); whatever uses their result runs them first.
    AfterFirstPaint startAfterFirstPaint{*this};

    // The old page as the start of the running build photographed it for the transition; the
    // build's snapshot takes it instead of drawing every object of the old page again.
    QImage oldPageCapture;

    // The number of the page whose objects the window holds: the page number the last build
    // went ahead with. A page the build refuses leaves the page number at it.
    const QString& shownPage() const { return m_shownPage; }
    void setShownPage(const QString& page) { m_shownPage = page; }

    // The page before the last navigation, written by the navigation actions.
    int16_t previousPage() const { return m_previousPage; }
    void setPreviousPage(int16_t page) { m_previousPage = page; }

    // Fixed controls of the window.
    Label& statusLine() const { return *m_statusLine; }              // hover status text
    Label& movieFrame() const { return *m_movieFrame; }              // rectangle of the page movie
    Image& hoverPicture() const { return *m_hoverPicture; }          // hover picture
    Image& backgroundSource() const { return *m_backgroundSource; }  // tile of the background
    PictureBox& buildSnapshot() const { return *m_buildSnapshot; }   // old page during a build
    PictureBox& oldPagePicture() const { return *m_oldPagePicture; } // old page for transitions
    PictureBox& pdfPlaceholder() const { return *m_pdfPlaceholder; } // missing PDF viewer
    Shape& titleBarFrame() const { return *m_titleBarFrame; } // frame under a custom title bar
    // Selected at the end of every build, so no page object keeps the focus.
    OptionButton& focusOption() const { return *m_focusOption; }
    FileListBox& extractionListing() const { return *m_extractionListing; } // at exit

    // Media of the window: the page movie "mb" (its Tag holds the movie's end script) on the
    // rectangle of movieFrame, its position slider "Picture16" in whole seconds, and the
    // background music "bac" with its playlist. Each player carries a media pipeline, so it is
    // made when a page or an action first asks for it (the slider with the movie); the shell
    // wires a player's events when it is made, through the two hooks.
    MediaPlayer& pageMovie();
    PositionSlider& movieSlider();
    MediaPlayer& backgroundMusic();
    MediaPlayer* pageMovieIfMade() const { return m_pageMovie; }
    PositionSlider* movieSliderIfMade() const { return m_movieSlider; }
    MediaPlayer* backgroundMusicIfMade() const { return m_backgroundMusic; }
    std::function<void()> pageMovieMade;
    std::function<void()> backgroundMusicMade;
    // Where the page movie plays (twips), with its slider along the bottom edge; kept for a
    // movie made later on the same page.
    void placePageMovie(float left, float top, float height, float width);
    BackgroundMusicList musicList;
    // The page movie's volume of the "inc" and "dec" actions (hundredths of a decibel).
    int32_t movieVolume = 0;
    // The page's one PDF viewer: made by the first PDF record and kept while the window lives.
    PdfView* pdfViewer() const { return m_pdfViewer; }
    PdfView& createPdfViewer();
    // The web views "web": the array is made by the first page that has one, since each view
    // carries a whole browser.
    ControlArray<WebView>& webViews();
    // The media players "WMPlayer": made by the first page or action that uses one, since each
    // carries a media pipeline; null for lookups by name until then.
    ControlArray<EmbeddedMediaPlayer>& mediaPlayers();
    // The PDF record's leftovers for the finishing step: a document named, toolbar and scroll
    // bars (1 shown, 0 hidden).
    bool pageHasPdfFile = false;
    int16_t pdfToolbar = 0;
    int16_t pdfScrollbars = 0;

    // Control arrays of page objects (kinds whose control exists in this build).
    ControlArray<Label> labels;                 // "Label1"
    ControlArray<Image> pictures;               // "pic"
    ControlArray<OptionButton> optionButtons;   // "o"
    ControlArray<PictureBox> pictureBoxes;      // "Picture2"
    ControlArray<FileListBox> fileLists;        // "File"
    ButtonArray<PushButton> pushButtons;        // "Command1"
    ButtonArray<CandyButton> candyButtons;      // "Macbt"
    ControlArray<StyledTextBox> textBoxes;      // "txt"
    ControlArray<LinkLabel> links;              // "lnk"
    ControlArray<GradientLabel> gradientLabels; // "bsGradientLabel1"
    ControlArray<ScrollingText> scrollingTexts; // "Scroll1"
    ControlArray<RichTextView> richTexts;       // "rt"
    ControlArray<ComboList> comboLists;         // "combobx1"
    ControlArray<FileIconList> fileIcons;       // "ficons", shown for the hidden "File" lists
    // The runner the controls that run their own actions are given; the main window sets itself.
    ActionRunner* actionRunner() const { return m_actionRunner; }
    void setActionRunner(ActionRunner* runner) { m_actionRunner = runner; }
    // The key handler of the text boxes; the shell attaches it and every box reports to it.
    std::function<void(int Index, int16_t KeyCode, int16_t Shift)> textBoxKeyDown;
    AlphaPictureArray alphaPictures;                      // "aap"
    ControlArray<AnimatedGif> gifs;                       // "gif"
    ControlArray<AlphaShape> shapes;                      // "Shaper1"
    TileArray tiles;                                      // "metrodes1"
    ControlArray<ThreePictureButton> threePictureButtons; // "imageover"
    ControlArray<SlideShow> slideShows;                   // "slideshow"
    ControlArray<CounterTimer> counterTimers;             // "picture3"
    ControlArray<ThumbnailGallery> galleries;             // "thumb"
    // The tick handler of the counter timers; the shell attaches it and every timer reports to it.
    std::function<void(int Index)> counterTimerTick;

    // Timers of the window; the shell attaches their handlers.
    Timer pageOpenTimer;   // 400 ms after the first page: its open actions
    Timer transitionTimer; // 10 ms: the page transition

  protected:
    // The skin's frame follows every size the window takes, wherever the size came from.
    void Form_Resize() override;

  private:
    template <class T> T* fixedControl(const QString& name);

    QString m_openingScript;
    QString m_backgroundMember;
    QString m_opacityText;
    int32_t m_pageHeight = 0;
    int32_t m_pageWidth = 0;
    int32_t m_borderWidth = 0;
    int32_t m_captionHeight = 0;
    bool m_windowPlaced = false;
    bool m_snapshotEnabled = false;
    bool m_buildingAlphaPicture = false;
    bool m_pageHasPdf = false;
    bool m_hasTitleBar = false;
    int16_t m_previousPage = 0;
    QString m_shownPage;
    LowerCaseLookup m_installedFontNames;

    Label* m_statusLine = nullptr;
    Label* m_movieFrame = nullptr;
    Image* m_hoverPicture = nullptr;
    Image* m_backgroundSource = nullptr;
    PictureBox* m_buildSnapshot = nullptr;
    PictureBox* m_oldPagePicture = nullptr;
    PictureBox* m_pdfPlaceholder = nullptr;
    Shape* m_titleBarFrame = nullptr;
    OptionButton* m_focusOption = nullptr;
    FileListBox* m_extractionListing = nullptr;
    ActionRunner* m_actionRunner = nullptr;
    MediaPlayer* m_pageMovie = nullptr;
    PositionSlider* m_movieSlider = nullptr;
    MediaPlayer* m_backgroundMusic = nullptr;
    PdfView* m_pdfViewer = nullptr;
    std::unique_ptr<ControlArray<WebView>> m_webViews;
    std::unique_ptr<ControlArray<EmbeddedMediaPlayer>> m_mediaPlayers;
    struct MoviePlace {
        float left = 0;
        float top = 0;
        float height = 0;
        float width = 0;
    };
    std::optional<MoviePlace> m_moviePlace;
    void applyMoviePlace();
};

} // namespace korvane
