/*
 * Sets up the window that pages are shown on: the constructor makes the templates of most control
 * arrays and the fixed controls, then gives the hidden fields and timers their start values. Web
 * views, media players, the page movie, the background music and the PDF viewer are made by their
 * accessors on first use. The page movie and the music are then stacked where an early one would
 * stand, and the movie takes a place stored before it existed. Callers reach the arrays by name
 * through controlArray().
 */
#include "runtime/PageSurface.h"

#include "runtime/PictureButtonTemplates.h"
#include "runtime/TemplateElement.h"
#include "runtime/TemplateFont.h"
#include "runtime/WindowDecorations.h"

namespace korvane {

namespace {

// The name given here is the one controlArray() maps to the labels array, and the same holds for
// the other templates; a rename has to be made in both places and in clearingOrder().
Label* labelTemplate(QWidget* parent) {
    Label* label = hiddenNamedControl<Label>(parent, QStringLiteral("Label1"));
    label->setBackStyle(0);
    label->setBackColor(0xFFFFFF);
    label->setForeColor(0);
    setTemplateFont(*label, QStringLiteral("Arial"), 9.75f, 178);
    label->setWordWrap(true);
    label->setMousePointer(99);
    return label;
}

OptionButton* optionTemplate(QWidget* parent) {
    OptionButton* option = hiddenNamedControl<OptionButton>(parent, QStringLiteral("o"));
    // This is just the caption. The control named "Option1" is a different one, the focusOption()
    // that the constructor makes.
    option->setCaption(QStringLiteral("Option1"));
    return option;
}

Image* imageTemplate(QWidget* parent) {
    Image* image = hiddenNamedControl<Image>(parent, QStringLiteral("pic"));
    image->setMousePointer(99);
    return image;
}

AlphaPicture* alphaPictureTemplate(QWidget* parent) {
    AlphaPicture* picture = hiddenNamedControl<AlphaPicture>(parent, QStringLiteral("aap"));
    picture->setCaption(QString());
    // Page pictures answer the mouse only on their opaque pixels, so what shows through a
    // transparent part can be clicked.
    picture->setHitTest(3);
    return picture;
}

PushButton* pushButtonTemplate(QWidget* parent) {
    PushButton* button = hiddenNamedControl<PushButton>(parent, QStringLiteral("Command1"));
    button->initProperties(QStringLiteral("Button"));
    button->setButtonStyle(3);
    button->setBackColor(0xE3E3E3);
    setTemplateFont(*button, QStringLiteral("Tahoma"), 8.25f, 178);
    return button;
}

CandyButton* candyButtonTemplate(QWidget* parent) {
    CandyButton* button = hiddenNamedControl<CandyButton>(parent, QStringLiteral("Macbt"));
    button->initProperties(QStringLiteral("CandyButton1"), false);
    button->setColorButtonUp(0xE99950);
    button->setColorButtonDown(0xE99950);
    button->setColorButtonHover(0xFFC090);
    button->setColorBright(0xFFEDB0);
    setTemplateFont(*button, QStringLiteral("Tahoma"), 9, 204);
    return button;
}

// A control made on first use takes the place in the stacking order that it would have had had
// the window made it with its other fixed controls: right above `below`, under everything that
// came later (the page's objects among them).
void stackAbove(QWidget& made, const QWidget& below) {
    // Qt keeps child widgets in stacking order, lowest first, and appends a new child at the end.
    // The first widget after `below`, other than `made`, is thus the one to slip under: with
    // File1, A, mb in the list and File1 as `below`, mb goes under A. Children that are not
    // widgets fail the cast and are skipped. If no other widget follows, `made` is already in
    // place and nothing moves. Both controls need the same parent.
    const QObjectList& siblings = below.parentWidget()->children();
    for (qsizetype i = siblings.indexOf(&below) + 1; i < siblings.size(); ++i) {
        auto* next = qobject_cast<QWidget*>(siblings.at(i));
        if (next != nullptr && next != &made) {
            made.stackUnder(next);
            return;
        }
    }
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order of this list.
// As each template becomes a child of the window, that order also sets how they are stacked, and
// the fixed controls made in the body come above them.
PageSurface::PageSurface(QWidget* parent)
    : Form(parent), labels(labelTemplate(this)), pictures(imageTemplate(this)),
      optionButtons(optionTemplate(this)),
      pictureBoxes(hiddenNamedControl<PictureBox>(this, QStringLiteral("Picture2"))),
      fileLists(hiddenNamedControl<FileListBox>(this, QStringLiteral("File"))),
      pushButtons(pushButtonTemplate(this)), candyButtons(candyButtonTemplate(this)),
      textBoxes(TextListTemplates::textBox(this)), links(TextListTemplates::link(this)),
      gradientLabels(TextListTemplates::gradientLabel(this)),
      scrollingTexts(TextListTemplates::scrollingText(this)),
      richTexts(TextListTemplates::richText(this)), comboLists(TextListTemplates::comboList(this)),
      fileIcons(TextListTemplates::fileIcons(this)), alphaPictures(alphaPictureTemplate(this)),
      gifs(hiddenNamedControl<AnimatedGif>(this, QStringLiteral("gif"))),
      shapes(hiddenNamedControl<AlphaShape>(this, QStringLiteral("Shaper1"))),
      tiles(PictureButtonTemplates::tile(this)),
      threePictureButtons(PictureButtonTemplates::threePictureButton(this)),
      slideShows(hiddenNamedControl<SlideShow>(this, QStringLiteral("slideshow"))),
      counterTimers(hiddenNamedControl<CounterTimer>(this, QStringLiteral("picture3"))),
      galleries(hiddenNamedControl<ThumbnailGallery>(this, QStringLiteral("thumb"))) {
    // The controls keep their names, which stored projects may refer to.
    m_statusLine = fixedControl<Label>(QStringLiteral("Label3"));
    m_movieFrame = fixedControl<Label>(QStringLiteral("Label2"));
    m_hoverPicture = fixedControl<Image>(QStringLiteral("gr"));
    m_hoverPicture->setStretch(true);
    m_backgroundSource = fixedControl<Image>(QStringLiteral("Imagexxx"));
    m_buildSnapshot = fixedControl<PictureBox>(QStringLiteral("Picture9"));
    m_oldPagePicture = fixedControl<PictureBox>(QStringLiteral("Picture5"));
    m_pdfPlaceholder = fixedControl<PictureBox>(QStringLiteral("Picture8"));
    m_titleBarFrame = fixedControl<Shape>(QStringLiteral("Shape1"));
    m_focusOption = fixedControl<OptionButton>(QStringLiteral("Option1"));
    // Made last of the fixed controls, so the page movie and the music can take it as the base
    // they are stacked above.
    m_extractionListing = fixedControl<FileListBox>(QStringLiteral("File1"));

    // No handler can be attached to these fields while the constructor runs, so writing them
    // builds no page and applies no window state.
    pageNumber.setText(QStringLiteral("1"));
    windowStateCode.setText(QStringLiteral("Text1"));
    firstNavigationPending.setText(QStringLiteral("1"));
    firstPageOpened.setText(QStringLiteral("0"));
    windowCentred.setText(QStringLiteral("0"));
    // Both are one-shot timers that the page build starts: off until then. A transition timer
    // running from the start would spend its first run, the one that shows the first page
    // without a transition, before there is a page, and the first page would then play its
    // transition from the empty window.
    pageOpenTimer.setEnabled(false);
    pageOpenTimer.setInterval(400);
    transitionTimer.setEnabled(false);
    transitionTimer.setInterval(10);
}

PageSurface::~PageSurface() = default;

void PageSurface::Form_Resize() {
    // Every size change reaches this handler, also one made while the window was hidden (sent
    // as it is shown) and one that the window's message filters took first.
    if (m_hasTitleBar) WindowDecorations::of(*this).placeFrame();
}

// Once made, the array is not replaced, so the reference stays good while the window lives. Until
// then controlArray("web") gives null.
ControlArray<WebView>& PageSurface::webViews() {
    if (!m_webViews)
        m_webViews = std::make_unique<ControlArray<WebView>>(
            hiddenNamedControl<WebView>(this, QStringLiteral("web")));
    return *m_webViews;
}

ControlArray<EmbeddedMediaPlayer>& PageSurface::mediaPlayers() {
    if (!m_mediaPlayers)
        m_mediaPlayers = std::make_unique<ControlArray<EmbeddedMediaPlayer>>(
            hiddenNamedControl<EmbeddedMediaPlayer>(this, QStringLiteral("WMPlayer")));
    return *m_mediaPlayers;
}

MediaPlayer& PageSurface::pageMovie() {
    if (m_pageMovie == nullptr) {
        m_pageMovie = fixedControl<MediaPlayer>(QStringLiteral("mb"));
        stackAbove(*m_pageMovie, *m_extractionListing);
        // The slider is made before the hook runs and before the place is applied, because
        // applyMoviePlace() dereferences both controls. With both pointers set, the hook may
        // itself call pageMovie() or movieSlider() without making a second pair.
        m_movieSlider = fixedControl<PositionSlider>(QStringLiteral("Picture16"));
        stackAbove(*m_movieSlider, *m_pageMovie);
        if (pageMovieMade) pageMovieMade();
        applyMoviePlace();
    }
    return *m_pageMovie;
}

PositionSlider& PageSurface::movieSlider() {
    // Called for its side effect: it makes the slider along with the movie.
    pageMovie();
    return *m_movieSlider;
}

MediaPlayer& PageSurface::backgroundMusic() {
    // The start's late steps, left for after the first paint, run before the player is made;
    // the music waiting for that paint starts as the player is made, before anything uses it.
    if (m_backgroundMusic == nullptr) startAfterFirstPaint.runNow();
    // Tested again because the steps just run may have asked for the music and made the player
    // already.
    if (m_backgroundMusic == nullptr) {
        m_backgroundMusic = fixedControl<MediaPlayer>(QStringLiteral("bac"));
        // The result is the same whichever player comes first. If the movie exists, the music goes
        // above its slider: File1, mb, Picture16, bac. If the music came first, the movie and
        // slider later slip in between File1 and bac, which gives that same order.
        stackAbove(*m_backgroundMusic, m_movieSlider != nullptr
                                           ? static_cast<QWidget&>(*m_movieSlider)
                                           : static_cast<QWidget&>(*m_extractionListing));
        if (backgroundMusicMade) backgroundMusicMade();
    }
    return *m_backgroundMusic;
}

void PageSurface::placePageMovie(float left, float top, float height, float width) {
    // MoviePlace is filled by position, with height before width as in the parameters; reordering
    // its fields would swap the values without a compile error.
    m_moviePlace = MoviePlace{left, top, height, width};
    if (m_pageMovie != nullptr) applyMoviePlace();
}

// Needs the movie and its slider to exist. pageMovie() calls it after making both, and
// placePageMovie() tests for the movie first. With no place stored, both stay where they were
// made.
void PageSurface::applyMoviePlace() {
    if (!m_moviePlace) return;
    MediaPlayer& movie = *m_pageMovie;
    movie.setLeft(m_moviePlace->left);
    movie.setTop(m_moviePlace->top);
    movie.setHeight(m_moviePlace->height);
    movie.setWidth(m_moviePlace->width);
    PositionSlider& slider = *m_movieSlider;
    slider.setWidth(movie.Width());
    slider.setLeft(movie.Left());
    // The slider keeps its own height and lies inside the movie's lower edge: with top 1000,
    // height 3000 and a slider 300 high, its top is 3700 and both end at 4000.
    slider.setTop(movie.Top() + movie.Height() - slider.Height());
}

PdfView& PageSurface::createPdfViewer() {
    // Later calls return the same viewer, so each PDF record can call this without testing for
    // one.
    if (m_pdfViewer == nullptr) m_pdfViewer = fixedControl<PdfView>(QStringLiteral("PDF"));
    return *m_pdfViewer;
}

template <class T> T* PageSurface::fixedControl(const QString& name) {
    return hiddenNamedControl<T>(this, name);
}

void PageSurface::setFrameMetrics(int32_t borderWidth, int32_t captionHeight) {
    m_borderWidth = borderWidth;
    m_captionHeight = captionHeight;
}

QString PageSurface::resolveWholeReference(const QString& text) const {
    // The fallback applies just when the lookup yields no value; a variable that holds empty text
    // gives empty text, not the reference.
    return variables.resolveWholeReference(text).value_or(text);
}

// The const covers the surface alone: the caller's string is rewritten, so pass a copy where the
// original is still needed.
QString PageSurface::expandInlineReference(QString& text) const {
    return variables.expandInlineReference(text);
}

bool PageSurface::isFontInstalled(const QString& name) const {
    return m_installedFontNames.contains(installedFonts.items(), name);
}

// These are the same names that controlArray() knows, so a new kind of page object has to be added
// to both. A lookup of "WMPlayer" or "web" can give null, which a loop over this list has to skip.
const std::vector<const char16_t*>& PageSurface::clearingOrder() {
    static const std::vector<const char16_t*> order = {
        u"txt",       u"Command1", u"bsGradientLabel1", u"Label1",    u"aap",
        u"thumb",     u"ficons",   u"WMPlayer",         u"combobx1",  u"slideshow",
        u"gif",       u"o",        u"Shaper1",          u"imageover", u"pic",
        u"metrodes1", u"Macbt",    u"Picture2",         u"picture3",  u"File",
        u"lnk",       u"web",      u"Scroll1",          u"rt",
    };
    return order;
}

// The comparison is exact, letter case included: "label1" finds nothing and gives null.
AnyControlArray* PageSurface::controlArray(const QString& name) {
    if (name == u"Label1") return &labels;
    if (name == u"pic") return &pictures;
    if (name == u"o") return &optionButtons;
    if (name == u"Picture2") return &pictureBoxes;
    if (name == u"File") return &fileLists;
    if (name == u"Command1") return &pushButtons;
    if (name == u"Macbt") return &candyButtons;
    if (name == u"txt") return &textBoxes;
    if (name == u"lnk") return &links;
    if (name == u"bsGradientLabel1") return &gradientLabels;
    if (name == u"Scroll1") return &scrollingTexts;
    if (name == u"rt") return &richTexts;
    if (name == u"combobx1") return &comboLists;
    if (name == u"ficons") return &fileIcons;
    if (name == u"aap") return &alphaPictures;
    if (name == u"gif") return &gifs;
    if (name == u"Shaper1") return &shapes;
    // This lookup and the next read the pointer without making the array, so asking by name, as
    // when a page is cleared, starts no media pipeline or browser.
    if (name == u"WMPlayer") return m_mediaPlayers.get();
    if (name == u"web") return m_webViews.get();
    if (name == u"metrodes1") return &tiles;
    if (name == u"imageover") return &threePictureButtons;
    if (name == u"slideshow") return &slideShows;
    if (name == u"picture3") return &counterTimers;
    if (name == u"thumb") return &galleries;
    return nullptr;
}

} // namespace korvane
