#include "controls/buttons/ThreePictureButton.h"

#include "toolkit/ColourKeyShape.h"
#include "toolkit/ColourKit.h"
#include "toolkit/Label.h"
#include "toolkit/MouseArguments.h"
#include "toolkit/OleColor.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/Twips.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace korvane {

ThreePictureButton::ThreePictureButton(QWidget* parent)
    : Control(parent), m_cursor([] { return QCursor::pos(); }) {
    m_caption = new Label(this);
    m_caption->setBackStyle(0);
    m_caption->setAutoSize(true);
    m_caption->setForeColor(0);
    // The caption takes no mouse input of its own: the button tells presses, moves and releases
    // over it apart by position, so that a handler that unloads the button never runs inside an
    // event of the caption it is about to destroy.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->show();
    m_poll.setInterval(kPollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &ThreePictureButton::onMousePosTimer);
    setMouseTracking(true);
    // Until a page gives its own pointer icon, the button shows the hand that marks a link.
    setCursor(Qt::PointingHandCursor);
}

ThreePictureButton::~ThreePictureButton() = default;

// ---- properties ----

void ThreePictureButton::setShowPicture(bool on) {
    m_showPicture = on;
    if (m_background.isNull() && hasImage(m_leavePicture) && on)
        m_background = stretched(m_leavePicture);
    else
        m_background = QImage();
    update();
}

void ThreePictureButton::setPictureOnMouseLeave(const Picture& picture) {
    m_leavePicture = picture;
    if (!hasImage(picture)) {
        applyMask(QImage());
        m_background = QImage();
        update();
        return;
    }
    applyMask(stretched(picture));
    // The face shares the mask's pixels: one stretched copy of the picture, not two.
    if (m_showPicture) m_background = m_maskImage;
    update();
}

void ThreePictureButton::setMaskColor(int32_t colour) {
    m_maskColor = colour;
    rebuildShape();
    update();
}

void ThreePictureButton::setBackColor(int32_t colour) {
    m_backColor = colour;
    update();
}

QString ThreePictureButton::Caption() const {
    return m_caption->Caption();
}

void ThreePictureButton::setCaption(const QString& caption) {
    m_caption->setCaption(caption);
    centreCaption();
    if (hasImage(m_leavePicture)) showPictureNow(m_leavePicture);
}

int32_t ThreePictureButton::ForeColor() const {
    return m_caption->ForeColor();
}

void ThreePictureButton::setForeColor(int32_t colour) {
    m_caption->setForeColor(colour);
}

void ThreePictureButton::fontChanged() {
    // The caption keeps its place: only a resize or a new caption centres it again.
    m_caption->setFont(Font());
    rebuildShape();
}

// ---- pictures and shape ----

bool ThreePictureButton::hasImage(const Picture& picture) {
    return !PictureLoader::toImage(picture).isNull();
}

QImage ThreePictureButton::stretched(const Picture& picture) const {
    const QImage source = PictureLoader::toImage(picture);
    if (source.isNull() || width() <= 0 || height() <= 0) return QImage();
    return source.scaled(width(), height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void ThreePictureButton::applyMask(const QImage& stretchedPicture) {
    centreCaption();
    m_maskImage = stretchedPicture;
    rebuildShape();
    update();
}

void ThreePictureButton::showPictureNow(const Picture& picture) {
    applyMask(stretched(picture));
    if (m_showPicture) m_background = m_maskImage;
    update();
}

void ThreePictureButton::rebuildShape() {
    if (m_maskImage.isNull()) {
        m_shape = QRegion();
        clearMask();
        return;
    }
    // Pixels of the mask colour, and pixels the picture leaves transparent, are not part of the
    // button: they show what lies behind it and take no mouse input. The caption always shows.
    const int32_t key = ColourKit::translate(m_maskColor);
    QImage flat(m_maskImage.size(), QImage::Format_RGB32);
    flat.fill(OleColor::toQColor(key));
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, m_maskImage);
    }
    m_shape = ColourKeyShape::keyColourRegion(flat, key, flat.size());
    if (!m_caption->Caption().isEmpty()) m_shape += m_caption->geometry();
    // An all-transparent picture would make the button vanish for good; an empty mask means the
    // whole rectangle to the window system, so keep one pixel out of reach instead.
    setMask(m_shape.isEmpty() ? QRegion(-1, -1, 1, 1) : m_shape);
}

void ThreePictureButton::centreCaption() {
    const float left = float(width()) / 2 - float(m_caption->width()) / 2;
    const float top = float(height()) / 2 - float(m_caption->height()) / 2;
    m_caption->setLeft(float(Twips::fromPixels(std::lround(left))));
    m_caption->setTop(float(Twips::fromPixels(std::lround(top))));
}

void ThreePictureButton::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    centreCaption();
    if (hasImage(m_leavePicture)) showPictureNow(m_leavePicture);
}

void ThreePictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), OleColor::toQColor(ColourKit::translate(m_backColor)));
    if (!m_background.isNull()) painter.drawImage(0, 0, m_background);
}

// ---- pointer ----

bool ThreePictureButton::overCaption(QPoint local) const {
    return !m_caption->Caption().isEmpty() && m_caption->geometry().contains(local);
}

void ThreePictureButton::onMousePosTimer() {
    if (!m_poll.isActive()) return;
    const QPoint cursor = m_cursor();
    const QRect screen(mapToGlobal(QPoint(0, 0)), size());
    if (screen.contains(cursor)) {
        const Picture* wanted = nullptr;
        if (m_pressed && hasImage(m_downPicture))
            wanted = &m_downPicture;
        else if (hasImage(m_movePicture))
            wanted = &m_movePicture;
        if (wanted != nullptr && wanted != m_polledShown) {
            showPictureNow(*wanted);
            m_polledShown = wanted;
        }
        return;
    }
    // Without an away picture there is nothing to go back to: the face stays as it is.
    if (hasImage(m_leavePicture)) showPictureNow(m_leavePicture);
    m_polledShown = nullptr;
    m_poll.stop();
    if (m_buttonEvents.MouseLeave) m_buttonEvents.MouseLeave();
}

void ThreePictureButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint local = event->position().toPoint();
    const int button = MouseArguments::button(event->buttons());
    const int shift = MouseArguments::shift(event->modifiers());
    QPoint at = local;
    if (overCaption(local)) {
        at -= m_caption->pos();
    } else if (!m_poll.isActive()) {
        m_poll.start();
    }
    raiseMouseMove(button, shift, float(Twips::fromPixels(at.x())),
                   float(Twips::fromPixels(at.y())));
}

void ThreePictureButton::mousePressEvent(QMouseEvent* event) {
    const QPoint local = event->position().toPoint();
    const QPoint at = overCaption(local) ? local - m_caption->pos() : local;
    m_pressed = true;
    raiseMouseDown(MouseArguments::button(event->button()),
                   MouseArguments::shift(event->modifiers()), float(Twips::fromPixels(at.x())),
                   float(Twips::fromPixels(at.y())));
}

void ThreePictureButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint local = event->position().toPoint();
    const bool onCaption = overCaption(local);
    const bool left = event->button() == Qt::LeftButton;
    const int button = MouseArguments::button(event->button());
    const int shift = MouseArguments::shift(event->modifiers());
    // The double-click itself reaches the base control, which raises DblClick; the release that
    // ends it is no second click.
    const bool endsDoubleClick = releaseEndsDoubleClick(*event);
    m_pressed = false;
    // A release over the caption clears the press but reports no MouseUp.
    if (!onCaption)
        raiseMouseUp(button, shift, float(Twips::fromPixels(local.x())),
                     float(Twips::fromPixels(local.y())));
    const bool inside =
        onCaption || (m_shape.isEmpty() ? rect().contains(local) : m_shape.contains(local));
    if (left && inside && !endsDoubleClick && !isUnloading()) raiseClick();
}

} // namespace korvane
