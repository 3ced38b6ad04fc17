/*
 * Keeps a label's properties, sizes the label to its caption and paints it. Setters store their
 * value and then ask for a repaint, a new fit or both. Fitting and painting both cut the caption
 * with ShownText before converting it with CharsetText, so a huge caption is never laid out whole.
 * Caption and tooltip changes are also passed to the shared LabelTexts.
 */
#include "toolkit/Label.h"

#include "core/CharsetText.h"
#include "toolkit/OleColor.h"
#include "toolkit/ShownText.h"
#include "toolkit/Twips.h"

#include <QEvent>
#include <QPainter>

namespace korvane {

Label::Label(QWidget* parent) : Control(parent) {}

void Label::setCaption(const QString& caption) {
    m_caption = caption;
    // Told after the caption is stored, so a directly connected listener already reads the new
    // text, though the label is not yet refitted.
    LabelTexts::instance().noteChange();
    fitToCaption();
    update();
}

// Tooltips are set through QWidget, so this event is where a label learns of the change.
bool Label::event(QEvent* event) {
    if (event->type() == QEvent::ToolTipChange) LabelTexts::instance().noteChange();
    return Control::event(event);
}

bool Label::setAlignment(int16_t alignment) {
    // A refused value leaves the old alignment standing, so textFlags only ever meets 0, 1 or 2.
    if (alignment < 0 || alignment > 2) return false;
    m_alignment = alignment;
    update();
    return true;
}

void Label::setAutoSize(bool on) {
    m_autoSize = on;
    fitToCaption();
}

void Label::setWordWrap(bool on) {
    m_wordWrap = on;
    fitToCaption();
}

bool Label::setBackStyle(int16_t style) {
    if (style != 0 && style != 1) return false;
    m_backStyle = style;
    update();
    return true;
}

void Label::setBackColor(int32_t colour) {
    m_backColor = colour;
    update();
}

void Label::setForeColor(int32_t colour) {
    m_foreColor = colour;
    update();
}

bool Label::setBorderStyle(int16_t style) {
    if (style != 0 && style != 1) return false;
    m_borderStyle = style;
    update();
    return true;
}

// Painting and the wrapped measurement share these flags; if they differed, lines could break
// elsewhere than where they were measured.
int Label::textFlags() const {
    const int horizontal = m_alignment == 1   ? Qt::AlignRight
                           : m_alignment == 2 ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
    return horizontal | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
}

void Label::fitToCaption() {
    if (!m_autoSize) return;
    const QFontMetrics metrics(font());
    // One pixel for each side, matching the inset paintEvent gives the text.
    const int border = m_borderStyle == 1 ? 2 : 0;
    // The label grows no larger than a control can be: what it measures is what it could show
    // at that size.
    QSize size;
    if (m_wordWrap) {
        // At least one pixel, so a label narrower than its border still has a width to wrap in.
        const int width = qMax(1, Twips::toPixels(Width()) - border);
        const QString shown =
            ShownText::inArea(m_caption, width, Twips::kMaxSide, metrics.lineSpacing());
        size = metrics
                   .boundingRect(QRect(0, 0, width, 100000), textFlags(),
                                 CharsetText::asShown(shown, FontCharset()))
                   .size();
        // The measured text may be narrower than the label; its own width is put back so that only
        // the height changes. A bordered label 100 pixels wide wraps at 98 and ends at 98 + 2 =
        // 100.
        size.setWidth(width);
    } else {
        // One line more than fits whole, to cover a last line cut by the edge; qMax guards against
        // dividing by zero.
        const int lines = Twips::kMaxSide / qMax(1, metrics.lineSpacing()) + 1;
        const QString shown = ShownText::lines(m_caption, lines, ShownText::kMaxLineChars);
        size = metrics.size(Qt::TextShowMnemonic, CharsetText::asShown(shown, FontCharset()));
    }
    setWidth(float(Twips::fromPixels(size.width() + border)));
    setHeight(float(Twips::fromPixels(size.height() + border)));
}

void Label::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_backStyle == 1) painter.fillRect(rect(), OleColor::toQColor(m_backColor));
    QRect textRect = rect();
    if (m_borderStyle == 1) {
        painter.setPen(OleColor::toQColor(int32_t(0x80000008)));
        // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence one
        // less each way.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        textRect.adjust(1, 1, -1, -1);
    }
    painter.setFont(font());
    // A disabled label ignores ForeColor.
    painter.setPen(isEnabled() ? OleColor::toQColor(m_foreColor) : OleColor::systemColor(17));
    // Only what the label's area can show is laid out.
    const QString shown = ShownText::inArea(m_caption, textRect.width(), textRect.height(),
                                            QFontMetrics(font()).lineSpacing());
    painter.drawText(textRect, textFlags(), CharsetText::asShown(shown, FontCharset()));
}

const PropertyTable& Label::propertyTable() const {
    // Built on the first call and shared by all labels.
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        // AutoSize and WordWrap come before Caption so that a copied label measures its text
        // with its final settings.
        t.add<Label>("AutoSize", &Label::AutoSize, &Label::setAutoSize)
            .add<Label>("WordWrap", &Label::WordWrap, &Label::setWordWrap)
            .add<Label>("Caption", &Label::Caption, &Label::setCaption)
            .add<Label>("Alignment", &Label::Alignment, &Label::setAlignment)
            .add<Label>("BackStyle", &Label::BackStyle, &Label::setBackStyle)
            .add<Label>("BackColor", &Label::BackColor, &Label::setBackColor)
            .add<Label>("ForeColor", &Label::ForeColor, &Label::setForeColor)
            .add<Label>("BorderStyle", &Label::BorderStyle, &Label::setBorderStyle);
        Control::addFontProperties(t);
        return t;
    }();
    return table;
}

} // namespace korvane
