/*
 * Implements a top-level window on two helpers: m_place answers and carries out requests about
 * position, size and state, and m_surface holds the pixels. Coordinates arrive in twips and are
 * turned into pixels here before they reach either. Drawing calls change the surface and then ask
 * for a repaint, and paintEvent only copies the image out. Qt's events are translated into the
 * virtual Form_ procedures, with m_loaded deciding when Form_Load and Form_Unload run.
 */
#include "toolkit/Form.h"

#include "toolkit/ColourKeyShape.h"
#include "toolkit/MouseArguments.h"
#include "toolkit/OleColor.h"
#include "toolkit/PaintPictureArguments.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/ShownText.h"
#include "toolkit/Twips.h"
#include "toolkit/WindowFrame.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>
#include <utility>

namespace korvane {

// Sizing on each access lets a hidden window be drawn on or read at its current size; m_surface is
// mutable so that Point and image() can do this too.
DrawingSurface& Form::surface() const {
    m_surface.resize(size());
    return m_surface;
}

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Without tracking, Qt reports moves only while a button is down, and Form_MouseMove would
    // miss the rest.
    setMouseTracking(true);
    // The window's surface covers it whole with opaque pixels (the back colour under the
    // picture and the drawings), so Qt need not fill the window before it is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    WindowFrame::apply(*this, m_borderStyle, WindowFrame::defaultButtons(m_borderStyle), false);
    m_place.framesChanged();
    m_surface.setBackColor(OleColor::toQColor(m_backColor));
    m_surface.resize(size());
}

void Form::setCaption(const QString& caption) {
    m_caption = caption;
    setWindowTitle(ShownText::line(caption));
}

float Form::Left() const {
    return float(Twips::fromPixels(m_place.outer().x()));
}
float Form::Top() const {
    return float(Twips::fromPixels(m_place.outer().y()));
}
float Form::Width() const {
    return float(Twips::fromPixels(m_place.outer().width()));
}
float Form::Height() const {
    return float(Twips::fromPixels(m_place.outer().height()));
}
float Form::ScaleWidth() const {
    return float(Twips::fromPixels(m_place.client().width()));
}
float Form::ScaleHeight() const {
    return float(Twips::fromPixels(m_place.client().height()));
}

void Form::moveOuterCorner(QPoint topLeft) {
    m_place.askOuterPlace(topLeft);
}

void Form::moveClientArea(QPoint topLeft) {
    m_place.askClientPlace(topLeft);
}

void Form::setLeft(float twips) {
    moveOuterCorner(QPoint(Twips::toPixels(twips), m_place.outer().y()));
}
void Form::setTop(float twips) {
    moveOuterCorner(QPoint(m_place.outer().x(), Twips::toPixels(twips)));
}

QSize Form::frameSize() const {
    const QMargins frame = m_place.frame();
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

QSize Form::sizedFrame() const {
    return frameSize();
}

void Form::resizeFrame(int frameWidth, int frameHeight) {
    // The frame's size includes the border and title bar the window manager adds.
    const QSize frame = frameSize();
    // With a frame 8 pixels wide, an outer width of 100 gives a client width of 92; an outer width
    // of 5 would give -3 and is raised to 1.
    m_place.askClientSize(QSize(qBound(1, frameWidth - frame.width(), Twips::kMaxSide),
                                qBound(1, frameHeight - frame.height(), Twips::kMaxSide)));
}

bool Form::setWidth(float twips) {
    if (twips < 0) return false;
    // The height passed is the normal client height plus the same frame that resizeFrame takes off
    // again, so only the width changes. normalSize() keeps a maximised height from becoming the
    // normal one.
    resizeFrame(Twips::toSide(twips), m_place.normalSize().height() + frameSize().height());
    return true;
}

bool Form::setHeight(float twips) {
    if (twips < 0) return false;
    resizeFrame(m_place.normalSize().width() + frameSize().width(), Twips::toSide(twips));
    return true;
}

bool Form::resizeOuter(float width, float height) {
    if (width < 0 || height < 0) return false;
    resizeFrame(Twips::toSide(width), Twips::toSide(height));
    return true;
}

void Form::Move(float left, float top, float width, float height) {
    moveOuterCorner(QPoint(Twips::toPixels(left), Twips::toPixels(top)));
    // A negative width or height leaves both sizes alone; the move above has been asked for either
    // way.
    if (width >= 0 && height >= 0) resizeFrame(Twips::toSide(width), Twips::toSide(height));
}

int16_t Form::WindowState() const {
    return int16_t(m_place.state());
}

bool Form::setWindowState(int16_t state) {
    if (state < 0 || state > 2) return false;
    m_place.askState(state);
    return true;
}

Form::StateHold::StateHold(Form& window) : m_window(&window) {
    window.m_place.holdNormal();
}

void Form::StateHold::release() {
    // The exchange clears the pointer first, so the destructor does nothing after an early release
    // and each hold is given back once.
    if (Form* window = std::exchange(m_window, nullptr)) window->m_place.releaseNormal();
}

// Qt's show() and hide() both end in this virtual, so every way of showing the window goes through
// m_place.
void Form::setVisible(bool visible) {
    m_place.setVisible(visible);
}

void Form::setBackColor(int32_t colour) {
    m_backColor = colour;
    m_surface.setBackColor(OleColor::toQColor(colour));
    update();
}

void Form::setPicture(const Picture& picture) {
    m_surface.setPicture(picture);
    update();
}

bool Form::setBorderStyle(int16_t style) {
    return setBorderStyle(style, WindowFrame::defaultButtons(style));
}

bool Form::setBorderStyle(int16_t style, const WindowFrame::Buttons& buttons) {
    if (!WindowFrame::isValidStyle(style)) return false;
    m_borderStyle = style;
    // The order matters: m_place is told whether the coming style has a frame before the flags
    // change, and that the frame has changed only after the flags and the fixed size are set.
    m_place.framesChanging(!WindowFrame::flags(style, buttons).testFlag(Qt::FramelessWindowHint));
    WindowFrame::apply(*this, style, buttons, false);
    m_place.setFixedSize(!WindowFrame::isSizable(style));
    m_place.framesChanged();
    return true;
}

void Form::setAlwaysOnTop(bool on) {
    if (on == AlwaysOnTop()) return;
    Qt::WindowFlags wanted = windowFlags();
    wanted.setFlag(Qt::WindowStaysOnTopHint, on);
    WindowFrame::setFlags(*this, wanted);
    m_place.framesChanged();
}

int Form::Opacity() const {
    // Rounds because dividing by 255 and multiplying back can land just below a whole number,
    // which a plain cast would turn into one less.
    return int(std::lround(windowOpacity() * 255.0));
}

bool Form::setOpacity(int alpha) {
    if (alpha < 0 || alpha > 255) return false;
    setWindowOpacity(alpha / 255.0);
    return true;
}

void Form::setRegion(const QRegion& region) {
    // A key colour kept from before would otherwise cut its own shape over this region at the next
    // resize.
    m_shapeKey.reset();
    if (region.isEmpty())
        clearMask();
    else
        setMask(region);
}

void Form::setIcon(const Picture& icon) {
    m_icon = icon;
    const QImage image = PictureLoader::toImage(icon);
    setWindowIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

void Form::Load() {
    if (m_loaded) return;
    // Set before the call, so a Load or Show made from inside Form_Load does not run it again.
    m_loaded = true;
    Form_Load();
}

void Form::Show() {
    Load();
    show();
}

bool Form::Unload() {
    // close() delivers closeEvent, where Form_Unload may cancel, and returns false if the event
    // was ignored.
    return close();
}

void Form::Cls() {
    surface().Cls();
    update();
}

bool Form::PaintPicture(const Picture& picture, float x, float y, float width, float height,
                        float sourceX, float sourceY, float sourceWidth, float sourceHeight) {
    const PaintPictureArguments args(picture, x, y, width, height, sourceX, sourceY, sourceWidth,
                                     sourceHeight);
    const bool drawn = surface().PaintPicture(args.image, args.target, args.source);
    update();
    return drawn;
}

bool Form::tilePicture(const Picture& picture) {
    // Only the converted image is used; the zero place and size never reach tile().
    const PaintPictureArguments args(picture, 0, 0, 0, 0, 0, 0, 0, 0);
    const bool drawn = surface().tile(args.image);
    update();
    return drawn;
}

int32_t Form::Point(float x, float y) const {
    return surface().Point(Twips::toPixels(x), Twips::toPixels(y));
}

bool Form::startWindowDrag() {
    // There is no window handle until the native window has been created, and startSystemMove()
    // returns false where the platform cannot do it.
    QWindow* window = windowHandle();
    return window != nullptr && window->startSystemMove();
}

void Form::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface().image());
}

void Form::resizeEvent(QResizeEvent*) {
    // The surface takes the new size first, because the shape is cut from the drawing; Form_Resize
    // comes last, so its handler finds both up to date.
    m_surface.resize(size());
    if (m_shapeKey) ColourKeyShape::cut(*this, *m_shapeKey);
    Form_Resize();
}

void Form::closeEvent(QCloseEvent* event) {
    int cancel = 0;
    // Closing by the title bar and Unload both arrive here. Form_Unload is asked only for a loaded
    // window, and any nonzero Cancel keeps it open and loaded.
    if (m_loaded) Form_Unload(cancel);
    if (cancel != 0) {
        event->ignore();
        return;
    }
    // Clearing the flag makes the next Load or Show after a close run Form_Load again.
    m_loaded = false;
    event->accept();
}

void Form::mousePressEvent(QMouseEvent* event) {
    Form_MouseDown(MouseArguments::button(event->button()),
                   MouseArguments::shift(event->modifiers()),
                   float(Twips::fromPixels(event->position().x())),
                   float(Twips::fromPixels(event->position().y())));
}

void Form::mouseReleaseEvent(QMouseEvent* event) {
    Form_MouseUp(MouseArguments::button(event->button()), MouseArguments::shift(event->modifiers()),
                 float(Twips::fromPixels(event->position().x())),
                 float(Twips::fromPixels(event->position().y())));
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the position decides whether it counts as a click. Form_MouseUp comes before Form_Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Form_Click();
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so it raises no
// Form_MouseDown.
void Form::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Form_DblClick();
}

void Form::mouseMoveEvent(QMouseEvent* event) {
    // Uses buttons(), the set held down, since button() is Qt::NoButton in a move event.
    Form_MouseMove(MouseArguments::button(event->buttons()),
                   MouseArguments::shift(event->modifiers()),
                   float(Twips::fromPixels(event->position().x())),
                   float(Twips::fromPixels(event->position().y())));
}

} // namespace korvane
