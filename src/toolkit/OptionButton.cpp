/*
 * Draws a round mark with a caption and keeps the option buttons directly under one parent widget
 * exclusive. User clicks arrive through clickedByUser, which calls setValue(true), so clicks and
 * property writes share one path. The other setters store their value and request a repaint, and
 * paintEvent works out geometry and colours from the stored fields each time.
 */
#include "toolkit/OptionButton.h"

#include "core/CharsetText.h"
#include "toolkit/OleColor.h"
#include "toolkit/ShownText.h"

#include <QPainter>
#include <QPointer>

namespace korvane {

namespace {
constexpr int kMarkSize = 13;
constexpr int kMarkGap = 4;
} // namespace

OptionButton::OptionButton(QWidget* parent) : Control(parent) {}

void OptionButton::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void OptionButton::setValue(bool on) {
    // Setting the present value again does nothing, so a button that is already on does not reach
    // raiseClick a second time.
    if (on == m_value) return;
    m_value = on;
    update();
    // Turning off stops here, which keeps the sibling loop below from recursing further and from
    // raising Click on the buttons it clears.
    if (!on) return;
    if (QWidget* container = parentWidget()) {
        for (OptionButton* sibling :
             container->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly)) {
            if (sibling != this) sibling->setValue(false);
        }
    }
    // Raised last, so a Click handler finds this button on and its siblings off.
    raiseClick();
}

void OptionButton::setBackColor(int32_t colour) {
    m_backColor = colour;
    update();
}

void OptionButton::setForeColor(int32_t colour) {
    m_foreColor = colour;
    update();
}

bool OptionButton::setAlignment(int16_t alignment) {
    if (alignment != 0 && alignment != 1) return false;
    m_alignment = alignment;
    update();
    return true;
}

void OptionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), OleColor::toQColor(m_backColor));
    painter.setRenderHint(QPainter::Antialiasing);
    const bool markRight = m_alignment == 1;
    // At a width of 100 the mark's box spans x 87 to 99 on the right, or 1 to 13 on the left.
    const double markLeft = markRight ? width() - kMarkSize : 1;
    const QRectF mark(markLeft, (height() - kMarkSize) / 2.0, kMarkSize - 1, kMarkSize - 1);
    painter.setPen(OleColor::systemColor(16));
    painter.setBrush(isEnabled() ? OleColor::systemColor(5) : OleColor::systemColor(15));
    painter.drawEllipse(mark);
    if (m_value) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? OleColor::systemColor(8) : OleColor::systemColor(17));
        // The box is 12 wide, so taking 3.5 off each side leaves a centred dot 5 across.
        painter.drawEllipse(mark.adjusted(3.5, 3.5, -3.5, -3.5));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font());
    painter.setPen(isEnabled() ? OleColor::toQColor(m_foreColor) : OleColor::systemColor(17));
    const QRect text = markRight ? rect().adjusted(1, 0, -(kMarkSize + kMarkGap), 0)
                                 : rect().adjusted(kMarkSize + kMarkGap, 0, 0, 0);
    // Only what the caption's area can show is laid out.
    const QString shown = ShownText::inArea(m_caption, text.width(), text.height(),
                                            painter.fontMetrics().lineSpacing());
    painter.drawText(text,
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextWordWrap,
                     CharsetText::asShown(shown, FontCharset()));
}

const PropertyTable& OptionButton::propertyTable() const {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        t.add<OptionButton>("Caption", &OptionButton::Caption, &OptionButton::setCaption)
            .add<OptionButton>("Value", &OptionButton::Value, &OptionButton::setValue, false)
            .add<OptionButton>("BackColor", &OptionButton::BackColor, &OptionButton::setBackColor)
            .add<OptionButton>("ForeColor", &OptionButton::ForeColor, &OptionButton::setForeColor)
            .add<OptionButton>("Alignment", &OptionButton::Alignment, &OptionButton::setAlignment);
        Control::addFontProperties(t);
        return t;
    }();
    return table;
}

} // namespace korvane
