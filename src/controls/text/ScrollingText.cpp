#include "controls/text/ScrollingText.h"

#include "core/CharsetText.h"
#include "services/TextSearch.h"
#include "toolkit/DirectPaint.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/ShownText.h"
#include "toolkit/Twips.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace korvane {

const QString ScrollingText::kReadDefaultCaption = QStringLiteral(
    "Label1jbvjhbg yug  41g546156 1456g14 531h53e 1h53e1h 56t1h5 t1h65t1h 351th53153th "
    "153th15rgrgrgrguyg uyf ytdfyytf y ytf ");
const QString ScrollingText::kWriteDefaultCaption =
    QStringLiteral("Enter You Data Here.   Enter You Data Here.         Enter You Data Here.      "
                   "Enter You Data Here.     Enter You Data Here.       Enter You Data Here.    "
                   "Enter You Data Here. ");

namespace {
const QString kEndMarker = QStringLiteral("</var>");

// Whether the text holds the end marker in any letter case. The marker starts with "</", which
// most texts do not hold: they need no search that compares letters without regard to case,
// which turns a caption of megabytes to lower case first.
bool holdsEndMarker(const QString& text) {
    return text.contains(u"</") && TextSearch::ContainsText(kEndMarker, text, false);
}
// The largest drawing of the text that is kept: 4 MB, a line of 16,000 x 64 pixels.
constexpr double kMaxShownTextPixels = 1 << 20;
} // namespace

ScrollingText::ScrollingText(QWidget* parent)
    : Control(parent), m_timer([this] { onStepTimer(); }) {
    // The paint fills the whole area with the back colour: what lies under it needs no paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    measure();
}

void ScrollingText::setText(const QString& code) {
    if (code == m_direction) return;
    m_direction = code;
    if (code == "0" || code == "1") m_top = 0;
    if (code == "2" || code == "3") m_left = 0;
    update();
}

bool ScrollingText::setInterval(int32_t ms) {
    if (ms < 0) return false;
    m_interval = ms;
    if (ms == 0)
        m_timer.stop();
    else
        m_timer.start(ms);
    return true;
}

void ScrollingText::setCaption(const QString& caption) {
    // A template expanded again to the same text needs nothing new.
    if (caption == m_caption) return;
    m_caption = caption;
    m_expandedAt.reset();
    noteCaption();
    m_shownText = QImage();
    measure();
    update();
}

void ScrollingText::setExpander(std::function<QString(const QString&)> expand,
                                std::function<uint64_t()> changes) {
    m_expand = std::move(expand);
    m_changes = std::move(changes);
    m_expandedAt.reset();
}

void ScrollingText::setTemplate(const QString& text) {
    m_template = text;
    m_templateExpands = holdsEndMarker(m_template);
}

void ScrollingText::setForeColor(int32_t colour) {
    m_foreColor = colour;
    m_shownText = QImage();
    update();
}

void ScrollingText::setBackPicture(const Picture& picture) {
    m_picture = picture;
    update();
}

void ScrollingText::setBackColor(int32_t colour) {
    m_backColor = colour;
    m_shownText = QImage();
    update();
}

void ScrollingText::setTextPosition(double left, double top) {
    m_left = left;
    m_top = top;
    update();
}

void ScrollingText::noteCaption() {
    m_captionIsTemplate = holdsEndMarker(m_caption);
    m_screenful = ShownText::screenful(m_caption);
}

void ScrollingText::measure() {
    m_shownCaption = CharsetText::asShown(m_screenful, FontCharset());
    // The text sizes itself to its caption: one line unless the caption holds line breaks.
    const QFontMetrics metrics(font());
    const QRect block = metrics.boundingRect(QRect(0, 0, 0, 0), Qt::TextExpandTabs, m_shownCaption);
    m_textWidth = Twips::fromPixels(block.width());
    m_textHeight = Twips::fromPixels(m_caption.isEmpty() ? metrics.height() : block.height());
}

void ScrollingText::onStepTimer() {
    // A caption that is the template's own expansion is no new template, even where a value
    // brought the end marker in another letter case: its expansion would be itself.
    if (m_captionIsTemplate && !m_expandedAt) setTemplate(m_caption);
    if (m_templateExpands && m_expand) {
        const uint64_t changes = m_changes ? m_changes() : 0;
        if (m_expandedAt != changes) {
            setCaption(m_expand(m_template));
            m_expandedAt = changes;
        }
    }

    // Only the text's old and new places change on the screen.
    const QRect before = textBox().toAlignedRect();
    const double areaWidth = Twips::fromPixels(width());
    const double areaHeight = Twips::fromPixels(height());
    // Moving right or down the text wraps once its leading edge is more than 100 twips short
    // of the far edge; moving left or up, once it has left the area.
    if (m_direction == "0") {
        m_left = m_left <= float(areaWidth - 100) ? m_left + kStep : -m_textWidth;
    } else if (m_direction == "1") {
        m_left = m_left >= float(-m_textWidth) ? m_left - kStep : areaWidth;
    } else if (m_direction == "2") {
        m_top = m_top <= float(areaHeight - 100) ? m_top + kStep : -m_textHeight;
    } else if (m_direction == "3") {
        m_top = m_top >= float(-m_textHeight) ? m_top - kStep : areaHeight;
    } else {
        return;
    }
    // Over a picture the whole area is drawn again, as the text uncovers the picture. The step
    // is drawn at once where nothing covers the area, else by a paint event.
    const QRegion changed =
        m_picture.image().isNull() ? QRegion(before) | textBox().toAlignedRect() : QRegion(rect());
    if (!DirectPaint::show(*this, changed, [this](QPainter& painter) { paintArea(painter); }))
        update(changed);
}

QRectF ScrollingText::textBox() const {
    return QRectF(m_left / Twips::kPerPixel, m_top / Twips::kPerPixel,
                  m_textWidth / Twips::kPerPixel + 1, m_textHeight / Twips::kPerPixel + 1);
}

void ScrollingText::drawCaption(QPainter& painter, const QRectF& box) const {
    painter.setFont(font());
    painter.setPen(OleColor::toQColor(m_foreColor));
    // The caption as the text's font shows it: read again in its character set's code page.
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, m_shownCaption);
}

const QImage* ScrollingText::shownText(const QColor& back) {
    const qreal ratio = devicePixelRatioF();
    // The picture's resolution is the screen's, so that the font's points give the same pixels.
    const int dotsPerMetreX = qRound(logicalDpiX() / 0.0254);
    const int dotsPerMetreY = qRound(logicalDpiY() / 0.0254);
    if (!m_shownText.isNull() && m_shownText.devicePixelRatio() == ratio &&
        m_shownText.dotsPerMeterX() == dotsPerMetreX &&
        m_shownText.dotsPerMeterY() == dotsPerMetreY)
        return &m_shownText;
    const QSizeF size = textBox().size();
    // A text of a size no page shows is drawn in place at every step instead of kept.
    if (size.width() * ratio * size.height() * ratio > kMaxShownTextPixels) return nullptr;
    m_shownText = QImage((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (m_shownText.isNull()) return nullptr;
    m_shownText.setDevicePixelRatio(ratio);
    m_shownText.setDotsPerMeterX(dotsPerMetreX);
    m_shownText.setDotsPerMeterY(dotsPerMetreY);
    m_shownText.fill(back);
    QPainter painter(&m_shownText);
    drawCaption(painter, QRectF(QPointF(0, 0), size));
    return &m_shownText;
}

void ScrollingText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintArea(painter);
}

void ScrollingText::paintArea(QPainter& painter) {
    const QColor back = OleColor::toQColor(m_backColor);
    painter.fillRect(rect(), back);
    const QRectF box = textBox();
    // Over a plain colour, at a whole pixel (as every step of 30 twips lands), the text is
    // copied from its drawing made once: the same pixels, without laying the text out again at
    // every step.
    if (m_picture.image().isNull() && box.topLeft() == box.toAlignedRect().topLeft()) {
        if (const QImage* text = shownText(back)) {
            painter.drawImage(box.topLeft(), *text);
            return;
        }
    }
    if (!m_picture.image().isNull()) painter.drawImage(0, 0, m_picture.image());
    drawCaption(painter, box);
}

bool ScrollingText::overText(const QPointF& p) const {
    const double x = Twips::fromPixels(p.x());
    const double y = Twips::fromPixels(p.y());
    return x >= m_left && x < m_left + m_textWidth && y >= m_top && y < m_top + m_textHeight;
}

void ScrollingText::mousePressEvent(QMouseEvent* event) {
    // Presses count on the text only, measured from the text's own corner, which moves.
    if (!overText(event->position())) return;
    raiseMouseDown(event->button() == Qt::RightButton    ? 2
                   : event->button() == Qt::MiddleButton ? 4
                                                         : 1,
                   0, float(Twips::fromPixels(event->position().x()) - m_left),
                   float(Twips::fromPixels(event->position().y()) - m_top));
}

void ScrollingText::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && overText(event->position())) raiseClick();
}

void ScrollingText::mouseDoubleClickEvent(QMouseEvent* event) {
    if (overText(event->position())) raiseDblClick();
}

void ScrollingText::mouseMoveEvent(QMouseEvent* event) {
    if (overText(event->position())) return;
    raiseMouseMove(0, 0, float(Twips::fromPixels(event->position().x())),
                   float(Twips::fromPixels(event->position().y())));
}

void ScrollingText::readProperties(const PropertyBag& bag) {
    m_enabled = bag.ReadProperty("Enabled", false).toBool();
    m_backStyle = int16_t(bag.ReadProperty("BackStyle", 0).toInt());
    m_borderStyle = int16_t(bag.ReadProperty("BorderStyle", 0).toInt());
    setText(bag.ReadProperty("Text", QStringLiteral("0")).toString());
    setInterval(qMax(0, bag.ReadProperty("Interval", 0).toInt()));
    StdFont f = Font();
    const QVariant font = bag.ReadProperty("Font");
    if (font.canConvert<StdFont>()) f = font.value<StdFont>();
    m_caption = bag.ReadProperty("Caption", kReadDefaultCaption).toString();
    m_expandedAt.reset();
    noteCaption();
    m_foreColor = bag.ReadProperty("ForeColor", 0xFF).toInt();
    f.setUnderline(bag.ReadProperty("FontUnderline", false).toBool());
    m_fontTransparent = bag.ReadProperty("FontTransparent", false).toBool();
    f.setStrikethrough(bag.ReadProperty("FontStrikethru", false).toBool());
    f.setSize(bag.ReadProperty("FontSize", 8.0f).toFloat());
    f.setName(bag.ReadProperty("FontName", QStringLiteral("Arial")).toString());
    f.setItalic(bag.ReadProperty("FontItalic", false).toBool());
    f.setBold(bag.ReadProperty("FontBold", false).toBool());
    setFont(f);
    const QVariant picture = bag.ReadProperty("Picture");
    m_picture = picture.canConvert<Picture>() ? picture.value<Picture>() : Picture();
    m_backColor = bag.ReadProperty("BackColor", int32_t(0x8000000F)).toInt();
    m_shownText = QImage();
    measure();
}

void ScrollingText::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("Enabled", m_enabled, false);
    bag.WriteProperty("BackStyle", m_backStyle, 0);
    bag.WriteProperty("BorderStyle", m_borderStyle, 0);
    bag.WriteProperty("Text", m_direction, QStringLiteral("0"));
    bag.WriteProperty("Interval", m_interval, 0);
    bag.WriteProperty("Caption", m_caption, kWriteDefaultCaption);
    bag.WriteProperty("ForeColor", m_foreColor, 0xFF);
    bag.WriteProperty("Font", QVariant::fromValue(Font()));
    bag.WriteProperty("FontUnderline", FontUnderline(), false);
    bag.WriteProperty("FontTransparent", m_fontTransparent, false);
    bag.WriteProperty("FontStrikethru", FontStrikethru(), false);
    bag.WriteProperty("FontSize", FontSize(), 0.0f);
    bag.WriteProperty("FontName", FontName(), QString());
    bag.WriteProperty("FontItalic", FontItalic(), false);
    bag.WriteProperty("FontBold", FontBold(), false);
    if (m_picture.Type() != Picture::None)
        bag.WriteProperty("Picture", QVariant::fromValue(m_picture));
    bag.WriteProperty("BackColor", m_backColor, int32_t(0x8000000F));
}

const PropertyTable& ScrollingText::propertyTable() const {
    static const PropertyTable table = [] {
        using S = ScrollingText;
        PropertyTable t(&Control::commonTable());
        // Enabled is a stored setting here: the control keeps working whatever it holds.
        t.add<S>("Enabled", &S::StoredEnabled, &S::setStoredEnabled);
        t.add<S>("BackStyle", &S::BackStyle, &S::setBackStyle)
            .add<S>("BorderStyle", &S::BorderStyle, &S::setBorderStyle)
            .add<S>("Text", &S::Text, &S::setText)
            .add<S>("Interval", &S::Interval, &S::setInterval)
            .add<S>("Caption", &S::Caption, &S::setCaption)
            .add<S>("ForeColor", &S::ForeColor, &S::setForeColor)
            .add<S>("FontTransparent", &S::FontTransparent, &S::setFontTransparent)
            .add<S>("Picture", &S::BackPicture, &S::setBackPicture)
            .add<S>("BackColor", &S::BackColor, &S::setBackColor);
        Control::addFontProperties(t);
        return t;
    }();
    return table;
}

} // namespace korvane
