/*
 * Runs a push button that is drawn into an image and painted from it. Setters and input handlers
 * change fields and then call redraw, which settles the state to show (0 released, 2 pressed), has
 * drawFace render it and schedules a paint that merely copies m_face. Qt events are translated
 * into button, shift and key numbers and handed to the handlers ending in At, which raise the
 * callbacks in m_events. Drawing needs a client size from resizeEvent and the m_drawEnabled flag,
 * set by showEvent or Refresh. The palette is derived by setColours, so a changed colour needs
 * that call before redraw.
 */
#include "controls/buttons/WindowButton.h"

#include "controls/buttons/ButtonCanvas.h"
#include "controls/buttons/PushButtonLayout.h"
#include "toolkit/ColourKit.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/WindowMessageFilterMessage.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace korvane {

namespace {

// System colour numbers of the button's parts.
constexpr int kSelection = 13;
constexpr int kButtonFace = 15;
constexpr int kButtonShadow = 16;
constexpr int kButtonText = 18;
constexpr int kButtonHighlight = 20;
constexpr int kDarkShadow = 21;
constexpr int kLight = 22;
constexpr int kOverIntervalMs = 3;
constexpr int kSpace = 32;

int32_t systemRgb(int index) {
    return OleColor::toRgb(OleColor::systemColorValue(index));
}

// Packs buttons as left 1, right 2, middle 4. The same function serves a single button and a set
// of held ones, so left and right together give 3.
int mouseButtonBits(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int shiftBits(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// Takes right and bottom as exclusive edges, while QRect's two-point constructor includes its
// second corner; hence the minus one. Edges 0, 0, 10, 5 give a rectangle 10 wide and 5 high.
QRect fromEdges(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

// The hover colours start as copies of the resting ones. Members are initialised in the order of
// their declaration, so m_backColor and m_foreColor must stay declared before the hover colours
// that read them.
WindowButton::WindowButton(QWidget* parent)
    : Control(parent), m_backColor(systemRgb(kButtonFace)), m_backOverColor(m_backColor),
      m_foreColor(systemRgb(kButtonText)), m_foreOverColor(m_foreColor),
      m_overTimer(new QTimer(this)) {
    m_overTimer->setInterval(kOverIntervalMs);
    connect(m_overTimer, &QTimer::timeout, this, &WindowButton::onOverTimer);
    // Without tracking, Qt reports moves only while a button is held, and the hover branch in
    // mouseMoveAt, which needs button 0, would not start.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setColours();
}

WindowButton::~WindowButton() {
    m_drawEnabled = false;
}

int32_t WindowButton::blendWithWhite(int32_t colour, int amount) {
    return ColourKit::lighten(colour, amount);
}

// Adds the same step to the channels, halved for soft bevels with the fraction dropped: 47 becomes
// 23 and -64 becomes -32.
int32_t WindowButton::shiftColour(int32_t colour, int amount, bool proportionalBlue, bool soft) {
    const int step = soft ? amount / 2 : amount;
    // One bound is enough per direction, because a channel from 0 to 255 can leave the range only
    // on the side the step points to.
    auto hold = [step](int channel) {
        if (step > 0) return std::min(channel, 255);
        if (step < 0) return std::max(channel, 0);
        return channel;
    };
    const int r = hold(ColourKit::red(colour) + step);
    const int g = hold(ColourKit::green(colour) + step);
    const int blue = ColourKit::blue(colour);
    // The proportional form scales the step by the blue already there: with step 48, blue 192
    // rises to 240, blue 96 only to 120, and blue 0 stays 0.
    const int b = hold(proportionalBlue ? blue + blue * step / 192 : blue + step);
    return ColourKit::rgb(r, g, b);
}

WindowButton::Palette WindowButton::paletteFor(int32_t scheme, int32_t back, int32_t fore,
                                               int32_t foreOver, int32_t mask,
                                               int32_t containerBack, int32_t containerText,
                                               bool soft, int32_t buttonType) {
    Palette p;
    auto shift = [soft](int32_t colour, int amount) {
        return shiftColour(colour, amount, false, soft);
    };
    // Builds the bevel shades from one face colour. A face channel of 192 gives shadow 128, light
    // 223, highlight 239 and dark shadow 0; with a soft bevel it gives 160, 207, 215 and 96.
    auto derived = [&](int32_t face) {
        p.face = face;
        p.shadow = shift(face, -64);
        p.light = shift(face, 31);
        p.highlight = shift(face, 47);
        p.darkShadow = shift(face, -192);
    };
    switch (scheme) {
    case 2:
        derived(OleColor::translate(back));
        p.text = OleColor::translate(fore);
        p.textOver = OleColor::translate(foreOver);
        p.hoverFrame = shift(p.face, -128);
        p.hoverFill = p.face;
        break;
    case 3:
        p = Palette{0xC0C0C0, 0xDFDFDF, 0xFFFFFF, 0x808080, 0, 0, 0, 0, 0, 0x800000, 0xD1ADAD};
        break;
    case 4:
        derived(containerBack);
        p.text = p.textOver = containerText;
        p.hoverFrame = systemRgb(kSelection);
        p.hoverFill = blendWithWhite(p.hoverFrame, 176);
        break;
    default:
        p.face = systemRgb(kButtonFace);
        p.text = p.textOver = systemRgb(kButtonText);
        p.shadow = systemRgb(kButtonShadow);
        p.light = systemRgb(kLight);
        p.highlight = systemRgb(kButtonHighlight);
        p.darkShadow = systemRgb(kDarkShadow);
        p.hoverFrame = systemRgb(kSelection);
        p.hoverFill = blendWithWhite(p.hoverFrame, 176);
        break;
    }
    // These two are set after the switch, since scheme 3 assigns a whole palette at once and the
    // gradient base needs the face that was finally chosen. Only button type 3 uses the
    // proportional blue.
    p.mask = OleColor::translate(mask);
    p.gradientBase = shiftColour(p.face, 48, buttonType == 3, soft);
    return p;
}

// Rebuilds m_palette from the current fields and the container's window colours, or the button's
// own when it has no parent. It draws nothing; callers follow it with redraw where the change must
// show.
void WindowButton::setColours() {
    const QWidget* container = parentWidget();
    const QPalette& colours = container ? container->palette() : QWidget::palette();
    m_palette = paletteFor(m_colorScheme, m_backColor, m_foreColor, m_foreOverColor, m_maskColor,
                           OleColor::fromQColor(colours.color(QPalette::Window)),
                           OleColor::fromQColor(colours.color(QPalette::WindowText)), m_softBevel,
                           m_buttonType);
}

std::optional<QChar> WindowButton::accessKey() const {
    return PushButtonLayout::accessKey(m_caption);
}

// --- properties -------------------------------------------------------------------------

void WindowButton::setButtonType(int32_t type) {
    m_buttonType = type;
    // While drawing is off the capture is left to showEvent, which takes it before the first
    // drawing.
    if (type == 11 && m_drawEnabled) captureBackdrop();
    // No size has changed, so a null event skips the base handler and only reruns what depends on
    // the type: focus inset, region and drawing.
    resizeEvent(nullptr);
}

void WindowButton::setColorScheme(int32_t scheme) {
    m_colorScheme = scheme;
    setColours();
    redraw(m_lastState, true);
}

void WindowButton::setCaption(const QString& caption) {
    m_caption = caption;
    layoutCaption();
    redraw(m_lastState, true);
}

// The palette is rebuilt before the drawing that uses it. The redraw is forced because neither
// state nor caption has changed, and redraw would otherwise return early.
#define KORVANE_COLOUR_SETTER(setter, field)                                                       \
    void WindowButton::setter(int32_t colour) {                                                    \
        field = colour;                                                                            \
        setColours();                                                                              \
        redraw(m_lastState, true);                                                                 \
    }
KORVANE_COLOUR_SETTER(setBackColor, m_backColor)
KORVANE_COLOUR_SETTER(setBackOver, m_backOverColor)
KORVANE_COLOUR_SETTER(setForeColor, m_foreColor)
KORVANE_COLOUR_SETTER(setForeOver, m_foreOverColor)
KORVANE_COLOUR_SETTER(setMaskColor, m_maskColor)
#undef KORVANE_COLOUR_SETTER

void WindowButton::setSoftBevel(bool on) {
    m_softBevel = on;
    setColours();
    redraw(m_lastState, true);
}

void WindowButton::setShowFocusRect(bool on) {
    m_showFocusRect = on;
    redraw(m_lastState, true);
}

void WindowButton::setButtonEnabled(bool on) {
    m_enabled = on;
    setEnabled(on);
    // Draws the released look, because once m_enabled is false the mouse and key handlers return
    // before they could redraw a button left pressed.
    redraw(0, true);
}

void WindowButton::setCheckBoxBehaviour(bool on) {
    m_checkBoxMode = on;
    redraw(m_lastState, true);
}

void WindowButton::setValue(bool on) {
    m_checkValue = on;
    // Unchecking shows the released look at once; a checked button always looks pressed.
    redraw(on ? 2 : 0, true);
}

void WindowButton::setPicturePosition(int32_t position) {
    m_picturePosition = position;
    layoutCaption();
    redraw(m_lastState, true);
}

void WindowButton::setSpecialEffect(int32_t effect) {
    m_specialEffect = effect;
    redraw(m_lastState, true);
}

void WindowButton::setPictureNormal(const Picture& picture) {
    m_pictureNormal = picture;
    // The order matters: the layout places caption and picture by the picture's size, and the
    // drawing uses that layout.
    measurePicture();
    layoutCaption();
    redraw(m_lastState, true);
}

void WindowButton::setPictureOver(const Picture& picture) {
    m_pictureOver = picture;
    // Outside a hover nothing is drawn now; the next hover forces a redraw of its own.
    if (m_isOver) redraw(m_lastState, true);
}

void WindowButton::setUseMaskColor(bool on) {
    m_useMaskColor = on;
    if (m_pictureNormal.Type() != Picture::None) redraw(m_lastState, true);
}

void WindowButton::setUseGreyscale(bool on) {
    m_useGreyscale = on;
    if (m_pictureNormal.Type() != Picture::None) redraw(m_lastState, true);
}

void WindowButton::setDisplayedAsDefault(bool on) {
    m_displayAsDefault = on;
    redraw(m_lastState, true);
}

void WindowButton::Refresh() {
    if (m_buttonType == 11) captureBackdrop();
    setColours();
    layoutCaption();
    // Turns drawing on even for a button that has had no show event yet.
    m_drawEnabled = true;
    redraw(m_lastState, true);
}

bool WindowButton::overTimerActive() const {
    return m_overTimer->isActive();
}

// --- layout -----------------------------------------------------------------------------

void WindowButton::layoutCaption() {
    const int w = m_clientWidth;
    const int h = m_clientHeight;
    const int pw = m_pictureWidth;
    const int ph = m_pictureHeight;
    const int p = m_picturePosition;
    // QRect's right and bottom are inclusive, so one is added to work with exclusive edges, as
    // fromEdges expects.
    int l = m_captionCalcRect.left(), t = m_captionCalcRect.top();
    int r = m_captionCalcRect.right() + 1, b = m_captionCalcRect.bottom() + 1;
    // Offers the caption the area the picture leaves free: picture at the left for 0, right for 1,
    // above for 2, below for 3, and sharing the centre for 4. With w 100 and a picture 16 wide,
    // position 0 offers x from 17 to 98.
    switch (p) {
    case 0:
        l = pw + 1, t = 1, r = w - 2, b = h - 2;
        break;
    case 1:
        l = 1, t = 1, r = w - 2 - pw, b = h - 2;
        break;
    case 2:
        l = 1, t = ph + 1, r = w - 2, b = h - 2;
        break;
    case 3:
        l = 1, t = 1, r = w - 2, b = h - 2 - ph;
        break;
    case 4:
        l = 1, t = 1, r = w - 2, b = h - 2;
        break;
    default:
        break;
    }
    // The caption wraps at words within the offered width; the measured box keeps its top left.
    const QFontMetrics metrics(font());
    // The lower bound of 0 covers a picture larger than the button, which would make the offered
    // box negative. TextShowMnemonic keeps the access key's ampersand out of the measured width.
    const QRect measured = metrics.boundingRect(QRect(l, t, std::max(r - l, 0), std::max(b - t, 0)),
                                                Qt::TextWordWrap | Qt::TextShowMnemonic, m_caption);
    r = l + measured.width();
    b = t + measured.height();
    int dx = 0, dy = 0;
    // Shifts the measured box so that caption and picture sit centred together. Continuing with w
    // 100, a picture 16 wide and text 40 wide at position 0: r is 57, dx is 21, and the caption
    // spans 38 to 78. The picture then goes to 38 - 16 - 4 = 18.
    switch (p) {
    case 0:
    case 2:
    case 4:
        dx = (w - r) / 2, dy = (h - b) / 2;
        break;
    case 1:
        dx = (w - r - pw - 4) / 2, dy = (h - b) / 2;
        break;
    case 3:
        dx = (w - r) / 2, dy = (h - b - ph - 4) / 2;
        break;
    default:
        break;
    }
    m_captionRect = fromEdges(l + dx, t + dy, r + dx, b + dy);
    m_captionCalcRect = m_captionRect.translated(1, 1);
    if (pw == 0 && ph == 0) return;
    // A caption of blanks counts as none, so the picture is centred alone, as it is for position
    // 4. Otherwise it stands 4 pixels beside the caption or 2 above or below it, measured from the
    // box just placed.
    if (!m_caption.trimmed().isEmpty() && p != 4) {
        switch (p) {
        case 0:
            m_pictureX = m_captionRect.left() - pw - 4, m_pictureY = (h - ph) / 2;
            break;
        case 1:
            m_pictureX = m_captionRect.right() + 1 + 4, m_pictureY = (h - ph) / 2;
            break;
        case 2:
            m_pictureX = (w - pw) / 2, m_pictureY = m_captionRect.top() - ph - 2;
            break;
        case 3:
            m_pictureX = (w - pw) / 2, m_pictureY = m_captionRect.bottom() + 1 + 2;
            break;
        default:
            break;
        }
    } else {
        m_pictureX = (w - pw) / 2;
        m_pictureY = (h - ph) / 2;
    }
}

void WindowButton::applyRegion() {
    const int w = m_clientWidth, h = m_clientHeight;
    if (w <= 0 || h <= 0) return;
    QRegion region(0, 0, w, h);
    auto cut = [&region](int x, int y) { region -= QRegion(x, y, 1, 1); };
    switch (m_buttonType) {
    case 1:
    case 14:
        cut(0, 0), cut(w - 1, 0), cut(0, h - 1), cut(w - 1, h - 1);
        break;
    case 5:
        cut(w - 1, 0), cut(0, h - 1);
        break;
    case 3:
    // Three pixels go at each corner, which rounds it a little more than the single pixel of types
    // 1 and 14.
    case 4:
        cut(0, 0), cut(1, 0), cut(0, 1), cut(w - 2, 0), cut(w - 1, 0), cut(w - 1, 1);
        cut(0, h - 1), cut(1, h - 1), cut(0, h - 2), cut(w - 2, h - 1), cut(w - 1, h - 1);
        cut(w - 1, h - 2);
        break;
    case 13:
        region = QRegion(0, 0, w, h, QRegion::Ellipse);
        break;
    default:
        break;
    }
    // The mask limits mouse events as well as painting: a point cut away here no longer belongs to
    // the button.
    setMask(region);
}

void WindowButton::resizeEvent(QResizeEvent* event) {
    if (event) Control::resizeEvent(event);
    // The layout, the region and redraw read these copies rather than the widget's size, so they
    // must be set before the calls below.
    m_clientWidth = width();
    m_clientHeight = height();
    const int inset = (m_buttonType >= 7 && m_buttonType <= 13) ? 3 : m_buttonType == 14 ? 5 : 4;
    m_focusRect = rect().adjusted(inset, inset, -inset, -inset);
    // For a button 100 wide, type 14 insets the rectangle to x 5 to 94, and this moves it to 6 to
    // 95.
    if (m_buttonType == 14) m_focusRect.translate(1, 1);
    layoutCaption();
    applyRegion();
    if (m_clientHeight != 0) redraw(0, true);
}

void WindowButton::showEvent(QShowEvent* event) {
    Control::showEvent(event);
    if (m_buttonType == 11) captureBackdrop();
    m_drawEnabled = true;
    // ReadProperties stores colours without deriving a palette, so this call is what brings them
    // into the first drawing.
    setColours();
    redraw(0, true);
}

void WindowButton::hideEvent(QHideEvent* event) {
    Control::hideEvent(event);
    // Changes made while hidden are stored but not drawn; showEvent draws them when the button
    // appears again.
    m_drawEnabled = false;
}

// --- drawing ----------------------------------------------------------------------------

void WindowButton::redraw(int state, bool force) {
    // A checked box looks pressed whatever state was asked for. Replacing the state before the
    // comparison below also keeps such a request from causing a needless drawing.
    if (m_checkBoxMode && m_checkValue) state = 2;
    // Only caption and state are compared, so a caller that changed something else must pass
    // force.
    if (!force && m_caption == m_lastCaption && state == m_lastState) return;
    // Returning before m_lastState is updated keeps it at the state last drawn, not one that was
    // merely requested.
    if (m_clientHeight <= 0 || m_clientWidth <= 0 || !m_drawEnabled) return;
    m_lastState = state;
    m_lastCaption = m_caption;
    ++m_redraws;
    // While the pointer is over a button of its own colours, the whole palette of that drawing
    // derives from the hover back colour.
    const bool hoverColours = m_isOver && m_colorScheme == 2;
    const int32_t restingBack = m_backColor;
    if (hoverColours) {
        // The swap lasts for this one drawing. setColours reads m_backColor, so the hover colour
        // has to stand in that field while the palette is built.
        m_backColor = m_backOverColor;
        setColours();
    }
    drawFace(state);
    // Puts the resting colour back before anyone else reads it; WriteProperties would otherwise
    // store the hover colour as BCOL.
    if (hoverColours) {
        m_backColor = restingBack;
        setColours();
    }
    update();
}

void WindowButton::captureBackdrop() {
    // The container's own drawing behind the button, without its children (this button among
    // them), so the transparent style shows what lies beneath it.
    QWidget* container = parentWidget();
    const QRect area = geometry();
    if (container == nullptr || area.isEmpty()) return;
    QImage backdrop(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled first; where the container draws
    // nothing, the face colour shows.
    backdrop.fill(OleColor::toQColor(m_palette.face));
    // The region is in the container's coordinates, and its top left corner lands at the image's
    // origin.
    container->render(&backdrop, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
    m_backdrop = backdrop;
}

void WindowButton::paintEvent(QPaintEvent* /*event*/) {
    if (m_face.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_face);
}

// --- input ------------------------------------------------------------------------------

bool WindowButton::pointerIsOver() const {
    // A test function, when set, replaces the real cursor lookup. The lookup finds the topmost
    // widget, so a button covered by another one does not count as under the pointer.
    if (m_pointerTest) return m_pointerTest();
    return QApplication::widgetAt(QCursor::pos()) == this;
}

void WindowButton::mouseDownAt(int button, int shift, float x, float y) {
    if (!m_enabled) return;
    if (m_events.MouseDown) m_events.MouseDown(button, shift, x, y);
    // Remembered because the click that follows the release carries no button number;
    // clickNotification looks here.
    m_lastMouseButton = button;
    if (button != 2) redraw(2, false);
}

void WindowButton::mouseMoveAt(int button, int shift, float x, float y) {
    if (!m_enabled) return;
    if (m_events.MouseMove) m_events.MouseMove(button, shift, x, y);
    // Here button is the set of held ones, so 2 and above means that right or middle takes part,
    // even together with left, as in 3.
    if (button >= 2) return;
    if (!pointerIsOver()) {
        // Dragging off the button with the left button held shows it released, and moving back
        // over it presses it again.
        redraw(0, false);
        return;
    }
    // The flag makes MouseOver come once per entry. The timer started here is what later notices
    // that the pointer has left.
    if (button == 0 && !m_isOver) {
        m_overTimer->start();
        m_isOver = true;
        redraw(0, true);
        if (m_events.MouseOver) m_events.MouseOver();
    } else if (button == 1) {
        // The hover flag is set only for this drawing: the pressed face in its hover variant.
        m_isOver = true;
        redraw(2, false);
        m_isOver = false;
    }
}

void WindowButton::mouseUpAt(int button, int shift, float x, float y) {
    if (!m_enabled) return;
    if (m_events.MouseUp) m_events.MouseUp(button, shift, x, y);
    if (button != 2) redraw(0, false);
}

void WindowButton::raiseClick() {
    // Toggled before the callback, so a Click handler already sees the new value.
    if (m_checkBoxMode) m_checkValue = !m_checkValue;
    redraw(0, true);
    // Paints at once instead of waiting for the event loop, so the new look is on screen even if
    // the Click handler runs long.
    repaint();
    if (m_events.Click) m_events.Click();
}

void WindowButton::clickNotification() {
    if (m_lastMouseButton != 1 || !m_enabled) return;
    raiseClick();
}

void WindowButton::doubleClickNotification() {
    if (m_lastMouseButton != 1) return;
    // Qt sends the second press of a fast pair as a double click instead of a press. Treating it
    // as a press shows the button down again, and the release that follows raises a second Click.
    mouseDownAt(1, 0, 0, 0);
}

void WindowButton::accessKeyPressed() {
    // Poses as a left click to pass the test in clickNotification; a disabled button still ignores
    // the key.
    m_lastMouseButton = 1;
    clickNotification();
}

void WindowButton::keyDownAt(int keyCode, int shift) {
    if (!m_enabled) return;
    if (m_events.KeyDown) m_events.KeyDown(keyCode, shift);
    m_lastKeyCode = keyCode;
    switch (keyCode) {
    case kSpace:
        // Not forced, so the repeats of a held space bar do not draw the same pressed face again.
        redraw(2, false);
        break;
    default:
        passFocusByArrow(keyCode);
        break;
    }
}

void WindowButton::keyUpAt(int keyCode, int shift) {
    if (!m_enabled) return;
    if (m_events.KeyUp) m_events.KeyUp(keyCode, shift);
    // The click comes on release, and only if space was also the last key pressed: another key
    // pressed in between replaces m_lastKeyCode and cancels it.
    if (m_lastKeyCode == kSpace && keyCode == kSpace) raiseClick();
}

void WindowButton::keyPressAt(int keyAscii) {
    if (m_enabled && m_events.KeyPress) m_events.KeyPress(keyAscii);
}

// Ends a hover by polling, since a widget without a mouse grab gets no move events once the
// pointer is outside. The timer runs until the pointer is gone, then stops itself, and MouseOut
// follows the drawing of the resting look.
void WindowButton::onOverTimer() {
    if (pointerIsOver()) return;
    m_overTimer->stop();
    m_isOver = false;
    redraw(0, true);
    if (m_events.MouseOut) m_events.MouseOut();
}

void WindowButton::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    mouseDownAt(mouseButtonBits(event->button()), shiftBits(event->modifiers()), float(at.x()),
                float(at.y()));
}

void WindowButton::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // A move has no button of its own, so the held ones are passed, unlike press and release,
    // which pass the one that changed.
    mouseMoveAt(mouseButtonBits(event->buttons()), shiftBits(event->modifiers()), float(at.x()),
                float(at.y()));
}

void WindowButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // Tested before mouseUpAt, whose callback could resize the button. A release outside raises
    // MouseUp but no Click.
    const bool inside = rect().contains(at.toPoint());
    mouseUpAt(mouseButtonBits(event->button()), shiftBits(event->modifiers()), float(at.x()),
              float(at.y()));
    if (inside) clickNotification();
}

void WindowButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    doubleClickNotification();
}

void WindowButton::keyPressEvent(QKeyEvent* event) {
    const int keyCode = WindowMessageFilterMessage::virtualKey(event->key());
    keyDownAt(keyCode, shiftBits(event->modifiers()));
    // Keys that produce no text, such as arrows, raise KeyDown only. For the others KeyPress
    // follows with the first UTF-16 unit of the text.
    if (!event->text().isEmpty()) keyPressAt(event->text().at(0).unicode());
}

void WindowButton::keyReleaseEvent(QKeyEvent* event) {
    const int keyCode = WindowMessageFilterMessage::virtualKey(event->key());
    keyUpAt(keyCode, shiftBits(event->modifiers()));
}

void WindowButton::focusInEvent(QFocusEvent* event) {
    Control::focusInEvent(event);
    m_hasFocus = true;
    // Forced, because gaining focus changes neither the state nor the caption.
    redraw(m_lastState, true);
}

void WindowButton::focusOutEvent(QFocusEvent* event) {
    Control::focusOutEvent(event);
    m_hasFocus = false;
    redraw(m_lastState, true);
}

// --- property bag -----------------------------------------------------------------------

void WindowButton::ReadProperties(const PropertyBag& bag) {
    auto integer = [&bag](const char* key, int32_t fallback) {
        return bag.ReadProperty(QLatin1String(key), fallback).toInt();
    };
    auto flag = [&bag](const char* key, bool fallback) {
        return bag.ReadProperty(QLatin1String(key), fallback).toBool();
    };
    // The fields are set directly instead of through the setters, which would lay out and redraw
    // for each key; measuring and layout follow once at the end.
    m_buttonType = integer("BTYPE", 2);
    m_caption = bag.ReadProperty(QStringLiteral("TX"), QString()).toString();
    m_enabled = flag("ENAB", true);
    m_colorScheme = integer("COLTYPE", 1);
    m_showFocusRect = flag("FOCUSR", true);
    m_backColor = integer("BCOL", systemRgb(kButtonFace));
    // A missing hover colour falls back to the resting colour just read, so BCOL must be read
    // before BCOLO, and FCOL before FCOLO.
    m_backOverColor = integer("BCOLO", m_backColor);
    m_foreColor = integer("FCOL", systemRgb(kButtonText));
    m_foreOverColor = integer("FCOLO", m_foreColor);
    m_maskColor = integer("MCOL", 0xC0C0C0);
    setMousePointer(int16_t(integer("MPTR", 0)));
    auto picture = [&bag](const char* key) {
        const QVariant value = bag.ReadProperty(QLatin1String(key));
        // A missing key, or a value that is no picture, gives an empty Picture.
        return value.canConvert<Picture>() ? value.value<Picture>() : Picture();
    };
    m_pictureNormal = picture("PICN");
    m_pictureOver = picture("PICH");
    m_useMaskColor = flag("UMCOL", true);
    m_softBevel = flag("SOFT", false);
    m_picturePosition = integer("PICPOS", 0);
    m_useGreyscale = flag("NGREY", false);
    m_specialEffect = integer("FX", 0);
    m_checkBoxMode = flag("CHECK", false);
    m_checkValue = flag("VALUE", false);
    setEnabled(m_enabled);
    measurePicture();
    layoutCaption();
}

void WindowButton::WriteProperties(PropertyBag& bag) const {
    // Every key is written, default or not, so a stored button reads back as it was.
    auto put = [&bag](const char* key, const QVariant& value) {
        bag.WriteProperty(QLatin1String(key), value, QVariant());
    };
    put("BTYPE", m_buttonType);
    put("TX", m_caption);
    put("ENAB", m_enabled);
    put("COLTYPE", m_colorScheme);
    put("FOCUSR", m_showFocusRect);
    put("BCOL", m_backColor);
    put("BCOLO", m_backOverColor);
    put("FCOL", m_foreColor);
    put("FCOLO", m_foreOverColor);
    put("MCOL", m_maskColor);
    // Widened to int for the bag; ReadProperties narrows it to 16 bits again.
    put("MPTR", int(MousePointer()));
    put("PICN", QVariant::fromValue(m_pictureNormal));
    put("PICH", QVariant::fromValue(m_pictureOver));
    put("UMCOL", m_useMaskColor);
    put("SOFT", m_softBevel);
    put("PICPOS", m_picturePosition);
    put("NGREY", m_useGreyscale);
    put("FX", m_specialEffect);
    put("CHECK", m_checkBoxMode);
    put("VALUE", m_checkValue);
}

} // namespace korvane
