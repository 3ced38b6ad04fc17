#include "toolkit/Form.h"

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

namespace korvane {

DrawingSurface& Form::surface() const {
    m_surface.resize(size());
    return m_surface;
}

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    setMouseTracking(true);
    // The window's surface covers it whole with opaque pixels (the back colour under the
    // picture and the drawings), so Qt need not fill the window before it is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    WindowFrame::apply(*this, m_borderStyle, WindowFrame::defaultButtons(m_borderStyle));
    m_surface.setBackColor(OleColor::toQColor(m_backColor));
    m_surface.resize(size());
}

void Form::setCaption(const QString& caption) {
    m_caption = caption;
    setWindowTitle(ShownText::line(caption));
}

float Form::Left() const {
    return float(Twips::fromPixels(outerGeometry().x()));
}
float Form::Top() const {
    return float(Twips::fromPixels(outerGeometry().y()));
}
float Form::Width() const {
    return float(Twips::fromPixels(outerGeometry().width()));
}
float Form::Height() const {
    return float(Twips::fromPixels(outerGeometry().height()));
}
float Form::ScaleWidth() const {
    return float(Twips::fromPixels(clientGeometry().width()));
}
float Form::ScaleHeight() const {
    return float(Twips::fromPixels(clientGeometry().height()));
}

bool Form::placedAside(QPoint clientTopLeft) {
    if (!keepsNormalGeometryAside()) return false;
    // A maximised window is not moved; one about to return to the normal state is placed there.
    if (returningToNormal()) m_pendingNormalPlace = clientTopLeft;
    return true;
}

void Form::moveFrame(QPoint topLeft) {
    if (placedAside(topLeft + QPoint(normalMargins().left(), normalMargins().top()))) return;
    moveOuterCorner(topLeft);
}

void Form::moveOuterCorner(QPoint topLeft) {
    const QMargins frame = WindowFrame::drawnMargins(*this);
    moveClientArea(topLeft + QPoint(frame.left(), frame.top()));
}

void Form::moveClientArea(QPoint topLeft) {
    if (placedAside(topLeft)) return;
    const Qt::WindowStates before = windowState();
    setGeometry(QRect(topLeft, size()));
    noteGivenGeometry(before);
}

void Form::setLeft(float twips) {
    moveFrame(QPoint(Twips::toPixels(twips), outerGeometry().y()));
}
void Form::setTop(float twips) {
    moveFrame(QPoint(outerGeometry().x(), Twips::toPixels(twips)));
}

void Form::keepFixedSize() {
    // A window without a sizable border keeps its size, except while it is maximised.
    if (WindowFrame::isSizable(m_borderStyle) || (windowState() & Qt::WindowMaximized)) return;
    setFixedSize(size());
}

QSize Form::sizedFrame() const {
    return sizedOuterGeometry().size() - sizedClientGeometry().size();
}

void Form::resizeFrame(int frameWidth, int frameHeight) {
    // The frame's size includes the border and title bar the window manager adds.
    const QSize frame = sizedFrame();
    const QSize clientSize(qBound(1, frameWidth - frame.width(), Twips::kMaxSide),
                           qBound(1, frameHeight - frame.height(), Twips::kMaxSide));
    const Qt::WindowStates before = windowState();
    if (keepsNormalGeometryAside()) {
        m_pendingNormalSize = clientSize;
    } else if (WindowFrame::isSizable(m_borderStyle) || (windowState() & Qt::WindowMaximized)) {
        // A hidden maximised window takes its size without the hints that would keep the
        // window manager from maximising it; they come back when it returns to the normal state.
        resize(clientSize);
        noteGivenGeometry(before);
    } else {
        setFixedSize(clientSize);
        noteGivenGeometry(before);
    }
}

bool Form::setWidth(float twips) {
    if (twips < 0) return false;
    resizeFrame(Twips::toSide(twips), sizedOuterGeometry().height());
    return true;
}

bool Form::setHeight(float twips) {
    if (twips < 0) return false;
    resizeFrame(sizedOuterGeometry().width(), Twips::toSide(twips));
    return true;
}

void Form::Move(float left, float top, float width, float height) {
    moveFrame(QPoint(Twips::toPixels(left), Twips::toPixels(top)));
    if (width >= 0 && height >= 0) resizeFrame(Twips::toSide(width), Twips::toSide(height));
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
    WindowFrame::apply(*this, style, buttons);
    return true;
}

void Form::setAlwaysOnTop(bool on) {
    if (on == AlwaysOnTop()) return;
    Qt::WindowFlags wanted = windowFlags();
    wanted.setFlag(Qt::WindowStaysOnTopHint, on);
    WindowFrame::setFlags(*this, wanted);
}

int Form::Opacity() const {
    return int(std::lround(windowOpacity() * 255.0));
}

bool Form::setOpacity(int alpha) {
    if (alpha < 0 || alpha > 255) return false;
    setWindowOpacity(alpha / 255.0);
    return true;
}

void Form::setRegion(const QRegion& region) {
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
    m_loaded = true;
    Form_Load();
}

void Form::Show() {
    Load();
    show();
}

bool Form::Unload() {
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
    const PaintPictureArguments args(picture, 0, 0, 0, 0, 0, 0, 0, 0);
    const bool drawn = surface().tile(args.image);
    update();
    return drawn;
}

int32_t Form::Point(float x, float y) const {
    return surface().Point(Twips::toPixels(x), Twips::toPixels(y));
}

bool Form::startWindowDrag() {
    QWindow* window = windowHandle();
    return window != nullptr && window->startSystemMove();
}

void Form::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface().image());
}

void Form::resizeEvent(QResizeEvent*) {
    m_surface.resize(size());
    Form_Resize();
}

void Form::closeEvent(QCloseEvent* event) {
    int cancel = 0;
    if (m_loaded) Form_Unload(cancel);
    if (cancel != 0) {
        event->ignore();
        return;
    }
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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Form_Click();
}

void Form::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Form_DblClick();
}

void Form::mouseMoveEvent(QMouseEvent* event) {
    Form_MouseMove(MouseArguments::button(event->buttons()),
                   MouseArguments::shift(event->modifiers()),
                   float(Twips::fromPixels(event->position().x())),
                   float(Twips::fromPixels(event->position().y())));
}

} // namespace korvane
