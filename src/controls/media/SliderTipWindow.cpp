/*
 * Draws a small framed tooltip with a slider's time text and places it beside the thumb. The one
 * window is held in a static guarded pointer: shared() creates it on demand and unload() deletes
 * it, after which the pointer reads as null. showValue() stores the caption, measures it and sizes
 * the window to it, and paintEvent() later draws that stored caption inside the frame.
 */
#include "controls/media/SliderTipWindow.h"

#include "controls/media/PlayTimeText.h"

#include "toolkit/OleColor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

namespace korvane {

namespace {

constexpr int kInfoBackground = 24;
constexpr int kWindowText = 8;
constexpr int kHighlight3D = 20;
constexpr int kDarkShadow3D = 21;

// QPointer turns null by itself when the widget is destroyed, so a close, which deletes the
// window, leaves no dangling pointer and the next shared() builds a new window.
QPointer<SliderTipWindow>& instance() {
    static QPointer<SliderTipWindow> window;
    return window;
}

} // namespace

SliderTipWindow::SliderTipWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont tahoma("Tahoma");
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
}

SliderTipWindow& SliderTipWindow::shared() {
    if (!instance()) instance() = new SliderTipWindow();
    return *instance();
}

bool SliderTipWindow::exists() {
    return !instance().isNull();
}

void SliderTipWindow::unload() {
    if (instance()) delete instance().data();
}

QString SliderTipWindow::text(int32_t value) {
    return PlayTimeText::format(value);
}

QSize SliderTipWindow::labelSize() const {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_caption), metrics.height());
}

void SliderTipWindow::showValue(int32_t value, const QPoint& sliderOnScreen, const QRect& thumb,
                                bool horizontal) {
    m_caption = text(value);
    const QSize label = labelSize();
    const int w = label.width();
    const int h = label.height();
    QPoint at;
    // The window is h + 3 tall, so starting h + 5 above a horizontal slider's thumb leaves the gap
    // of two. With w = 30 and a thumb 10 wide, the x offset is (10 - 30 - 4) / 2 = -12, and the
    // 34-pixel window reaches 12 pixels past either side.
    if (horizontal) {
        // Centred over the thumb, two pixels above it.
        at = QPoint(sliderOnScreen.x() + thumb.left() + (thumb.width() - w - 4) / 2,
                    sliderOnScreen.y() + thumb.top() - h - 5);
    } else {
        // Two pixels left of the thumb, centred on it.
        at = QPoint(sliderOnScreen.x() + thumb.left() - w - 6,
                    sliderOnScreen.y() + thumb.top() + (thumb.height() - h - 4) / 2);
    }
    setGeometry(at.x(), at.y(), w + 4, h + 3);
    show();
    raise();
    update();
}

void SliderTipWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), OleColor::systemColor(kInfoBackground));
    painter.fillRect(QRect(0, 0, w, 1), OleColor::systemColor(kHighlight3D));
    painter.fillRect(QRect(0, 0, 1, h), OleColor::systemColor(kHighlight3D));
    painter.fillRect(QRect(w - 1, 0, 1, h), OleColor::systemColor(kDarkShadow3D));
    painter.fillRect(QRect(0, h - 1, w, 1), OleColor::systemColor(kDarkShadow3D));
    painter.setPen(OleColor::systemColor(kWindowText));
    painter.drawText(QRect(2, 1, w - 2, h - 1), Qt::AlignLeft | Qt::AlignTop, m_caption);
}

} // namespace korvane
