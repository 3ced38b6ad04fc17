/*
 * Runs one text field on top of up to five inner Qt editors, of which at most one is shown.
 * Setters store a value; applyLook then hands the look, limit and lock to the boxes already made,
 * while layoutBoxes picks the box for the current mode, makes it if needed and moves the text into
 * it. A long text is split: its start sits in box m_textBox, the rest stays in m_tailSource, and
 * Text joins the two. While m_copying is set, boxEdited ignores changes, so the code's own writes
 * are not taken for typing.
 */
#include "controls/text/StyledTextBox.h"

#include "controls/text/LongWordWrap.h"
#include "core/CharsetText.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/ShownText.h"
#include "toolkit/WindowMessageFilterMessage.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>
#include <cmath>

namespace korvane {

namespace {

// Packs the modifiers into bits: Shift 1, Control 2, Alt 4, so Shift with Alt gives 5.
int16_t shiftOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    return int16_t((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                   (m & Qt::AltModifier ? 4 : 0));
}

Qt::Alignment alignmentOf(int16_t alignment) {
    return alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

} // namespace

StyledTextBox::StyledTextBox(QWidget* parent) : Control(parent) {
    applyLook();
    layoutBoxes();
}

QWidget* StyledTextBox::madeBox(int index) {
    // A reference to the slot, so that assigning it below also fills m_boxes.
    QWidget*& made = m_boxes[size_t(index)];
    if (made != nullptr) return made;
    if (index == kLineBox) {
        auto* line = new QLineEdit(this);
        line->setFrame(false);
        connect(line, &QLineEdit::textChanged, this, [this, index] { boxEdited(index); });
        made = line;
    } else {
        const Qt::ScrollBarPolicy off = Qt::ScrollBarAlwaysOff;
        const Qt::ScrollBarPolicy on = Qt::ScrollBarAlwaysOn;
        // Indexed by box number, horizontal policy first: box 2 scrolls sideways, 3 up and down, 4
        // both ways. Entry 1 only keeps the numbering, as the line box is made in the branch
        // above.
        const std::array<std::pair<Qt::ScrollBarPolicy, Qt::ScrollBarPolicy>, 5> bars{
            {{off, off}, {off, off}, {on, off}, {off, on}, {on, on}}};
        auto* edit = new QTextEdit(this);
        edit->setAcceptRichText(false);
        edit->setFrameStyle(0);
        edit->setHorizontalScrollBarPolicy(bars[size_t(index)].first);
        edit->setVerticalScrollBarPolicy(bars[size_t(index)].second);
        // A box that scrolls sideways keeps its lines whole; the others wrap at their width.
        edit->setLineWrapMode(bars[size_t(index)].first == on ? QTextEdit::NoWrap
                                                              : QTextEdit::WidgetWidth);
        connect(edit, &QTextEdit::textChanged, this, [this, index] { boxEdited(index); });
        made = edit;
    }
    made->installEventFilter(this);
    made->hide();
    made->setEnabled(m_boxesEnabled);
    // Needs the slot filled, since applyLookTo fetches the box from m_boxes. A box made late gets
    // the current settings here and in the setEnabled call, having missed the earlier setter
    // calls.
    applyLookTo(index);
    return made;
}

int StyledTextBox::shownBox() const {
    // isHidden tells whether the box itself was hidden, so the answer is right even while the
    // field or its window is not on the screen; isVisible would be false then.
    for (int i = 0; i < 5; ++i)
        if (m_boxes[size_t(i)] != nullptr && !m_boxes[size_t(i)]->isHidden()) return i;
    return -1;
}

bool StyledTextBox::setAlignment(int16_t alignment) {
    if (alignment < 0 || alignment > 2) return false;
    m_alignment = alignment;
    // Bars 1 and 3 both become 2. layoutBoxes has to follow, because the change selects another
    // box.
    if (alignment != 0 && (m_scrollBars == 1 || m_scrollBars == 3)) m_scrollBars = 2;
    applyLook();
    layoutBoxes();
    return true;
}

void StyledTextBox::setBackColor(int32_t colour) {
    m_backColor = colour;
    applyLook();
    update();
}

// Only the inner boxes draw with this colour, so no repaint of the field itself is asked for,
// unlike with the back colour.
void StyledTextBox::setForeColor(int32_t colour) {
    m_foreColor = colour;
    applyLook();
}

bool StyledTextBox::setmaxLength(float length) {
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range test below is
    // written negated so that NaN, which fails every comparison, is refused too.
    const double rounded = std::nearbyint(double(length));
    if (!(rounded >= 0 && rounded <= 2147483647.0)) return false;
    m_maxLength = int32_t(rounded);
    applyLook();
    // A text longer than the new limit is cut to it.
    if (m_maxLength > 0 && m_tailLength + boxText(m_textBox).size() > m_maxLength) setText(Text());
    return true;
}

void StyledTextBox::setMultiLine(bool on) {
    m_multiLine = on;
    layoutBoxes();
}

void StyledTextBox::setLocked(bool on) {
    m_locked = on;
    applyLook();
}

// Switches the inner boxes, not the field. The value is kept because boxes made later take it in
// madeBox.
void StyledTextBox::setBoxesEnabled(bool on) {
    m_boxesEnabled = on;
    for (QWidget* box : m_boxes)
        if (box != nullptr) box->setEnabled(on);
}

// The index alone decides the cast: madeBox puts a QLineEdit at kLineBox and a QTextEdit
// everywhere else, and the static_casts in this class depend on that.
QString StyledTextBox::boxText(int box) const {
    const QWidget* widget = m_boxes[size_t(box)];
    if (widget == nullptr) return QString();
    return box == kLineBox ? static_cast<const QLineEdit*>(widget)->text()
                           : static_cast<const QTextEdit*>(widget)->toPlainText();
}

void StyledTextBox::setBoxText(int box, const QString& text) {
    // A box not made yet holds no text, and needs none made to hold none.
    if (m_boxes[size_t(box)] == nullptr && text.isEmpty()) return;
    // Both kinds of editor signal textChanged for changes made by code; without this flag
    // boxEdited would treat the copy as an edit and could shorten the tail.
    m_copying = true;
    if (box == kLineBox) {
        auto* line = static_cast<QLineEdit*>(madeBox(box));
        // An equal text is not set again, which would lose the cursor position and the undo
        // history.
        if (line->text() != text) line->setText(text);
    } else {
        auto* edit = static_cast<QTextEdit*>(madeBox(box));
        LongWordWrap::setPlainText(*edit, text);
        // A text is read from its start.
        edit->moveCursor(QTextCursor::Start);
    }
    m_copying = false;
}

QString StyledTextBox::Text() const {
    // Converts back with the character set the text was shown in, not the font's present one;
    // fontChanged calls this when the two already differ. The tail was never converted and is
    // appended as it is.
    QString text = CharsetText::asWritten(shownText(), m_textCharset);
    return text.append(tail());
}

void StyledTextBox::setText(const QString& text) {
    // The box shows the page's text in its font's character set, as every control does that
    // shows page text, and gives it back as it was written.
    m_textCharset = FontCharset();
    // The limit cuts first, the box size second. With a limit of 40000, a text of 50000 characters
    // is limited to 40000; if the box takes 32767 of them, the tail starts at 32767 and is 7233
    // long.
    const qsizetype limited =
        m_maxLength > 0 ? qMin<qsizetype>(text.size(), m_maxLength) : text.size();
    const QString held = ShownText::characters(text, qMin<qsizetype>(limited, kMaxBoxChars));
    m_tailSource = text;
    m_tailStart = held.size();
    m_tailLength = limited - held.size();
    setBoxText(m_textBox, CharsetText::asShown(held, m_textCharset));
    layoutBoxes();
}

void StyledTextBox::setScrollBars(int16_t bars) {
    m_scrollBars = bars;
    layoutBoxes();
}

// Keeps the first character only; an empty string turns masking off. The echo mode is set before
// layoutBoxes shows the line box, so the text does not appear there unmasked.
void StyledTextBox::setPasswordChar(const QString& character) {
    m_passwordChar = character.left(1);
    applyLook();
    layoutBoxes();
}

void StyledTextBox::boxEdited(int box) {
    if (m_copying || box != m_textBox || m_maxLength <= 0) return;
    // What is typed past the length limit is cut off, with the part past the box.
    const QString text = boxText(box);
    // The tail gives way to typing from its end. With a limit of 40000, a box of 32767 and a tail
    // of 7233, ten more typed characters leave room for 7223. The qMin keeps the room at 0, not
    // below, when the box alone exceeds the limit.
    const qsizetype room = m_maxLength - qMin<qsizetype>(text.size(), m_maxLength);
    m_tailLength = qMin(m_tailLength, room);
    if (text.size() <= m_maxLength) return;
    // Cutting the text signals textChanged again; the flag keeps that from re-entering here.
    m_copying = true;
    if (box == kLineBox) {
        static_cast<QLineEdit*>(m_boxes[size_t(box)])->setText(text.left(m_maxLength));
    } else {
        auto* edit = static_cast<QTextEdit*>(m_boxes[size_t(box)]);
        edit->setPlainText(text.left(m_maxLength));
        // The cursor stays at the end of what was typed.
        edit->moveCursor(QTextCursor::End);
    }
    m_copying = false;
}

// Moves the text in its shown form, without converting it, and leaves the tail alone. The old box
// is emptied so that a single box carries the text, and m_textBox changes last because it still
// names the source until then.
void StyledTextBox::moveText(int toBox) {
    if (toBox == m_textBox) return;
    const QString text = boxText(m_textBox);
    setBoxText(toBox, text);
    setBoxText(m_textBox, QString());
    m_textBox = toBox;
}

void StyledTextBox::applyLook() {
    for (int i = 0; i < 5; ++i)
        if (m_boxes[size_t(i)] != nullptr) applyLookTo(i);
    // The field's own background shows around the inner box, so it takes the same colour.
    QPalette own = palette();
    own.setColor(QPalette::Window, OleColor::toQColor(m_backColor));
    setPalette(own);
    setAutoFillBackground(true);
}

void StyledTextBox::applyLookTo(int index) {
    QWidget* box = m_boxes[size_t(index)];
    // Starts from the box's present palette, so colour roles not set here stay as they are.
    QPalette palette = box->palette();
    const QColor back = OleColor::toQColor(m_backColor);
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Text, OleColor::toQColor(m_foreColor));
    box->setPalette(palette);
    box->setFont(Font().toQFont());
    const Qt::Alignment align = alignmentOf(m_alignment);
    if (index == kLineBox) {
        auto* line = static_cast<QLineEdit*>(box);
        line->setAlignment(align | Qt::AlignVCenter);
        line->setReadOnly(m_locked);
        // A full box would refuse what is typed: it takes as much again as it holds.
        line->setMaxLength(m_maxLength > 0 ? m_maxLength : 2 * kMaxBoxChars);
        line->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        // Password mode alone would show the platform's own masking character; the style sheet
        // puts the chosen one in its place, and an empty sheet removes it again.
        line->setStyleSheet(m_passwordChar.isEmpty()
                                ? QString()
                                : QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                      .arg(m_passwordChar.at(0).unicode()));
    } else {
        auto* edit = static_cast<QTextEdit*>(box);
        // The present option is changed rather than replaced, which keeps its other settings, such
        // as the wrap mode.
        QTextOption option = edit->document()->defaultTextOption();
        option.setAlignment(align);
        edit->document()->setDefaultTextOption(option);
        edit->setReadOnly(m_locked);
    }
}

void StyledTextBox::layoutBoxes() {
    const int w = width();
    const int h = height();
    // Hiding every box first keeps at most one shown. For a scroll bar value outside 0 to 3
    // nothing is shown again, and the text waits in box m_textBox.
    for (QWidget* box : m_boxes)
        if (box != nullptr) box->hide();
    int chosen = -1;
    switch (m_scrollBars) {
    case 0:
        chosen = m_multiLine ? 0 : 1;
        m_multiLine = chosen == 0;
        break;
    case 1:
    case 2:
    case 3:
        // Scroll bars 1, 2 and 3 select boxes 2, 3 and 4, whatever the line mode says.
        chosen = m_scrollBars + 1;
        break;
    default:
        break;
    }
    // A password character hides the text: only the single-line box can mask what it shows,
    // so it stands in for whichever box the settings select.
    if (chosen >= 0 && !m_passwordChar.isEmpty()) chosen = kLineBox;
    if (chosen >= 0) {
        QWidget* box = madeBox(chosen);
        moveText(chosen);
        // The inset leaves the painted frame and corners uncovered: a field of 100 by 20 gets a
        // box of 94 by 16 at (3, 2). Negative sizes are raised to 0.
        box->setGeometry(3, 2, qMax(0, w - 6), qMax(0, h - 4));
        box->show();
        // Scroll bars imply several lines. The flag stays set when the bars are later removed, so
        // box 0 is chosen then, not the line box.
        if (m_scrollBars >= 1 && m_scrollBars <= 3) m_multiLine = true;
    }
    // The window shape: the whole rectangle less its four corner pixels.
    if (w > 0 && h > 0) {
        QRegion region(0, 0, w, h);
        for (const QPoint& corner :
             {QPoint(0, 0), QPoint(0, h - 1), QPoint(w - 1, 0), QPoint(w - 1, h - 1)})
            region -= QRegion(corner.x(), corner.y(), 1, 1);
        setMask(region);
    }
    update();
}

void StyledTextBox::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0) return;
    QPainter painter(this);
    painter.fillRect(rect(), OleColor::toQColor(m_backColor));
    painter.setPen(OleColor::toQColor(kFrameColour));
    // A one-pixel outline covers one column and row more than the size given, hence the minus one:
    // at width 100 it runs from column 0 to 99.
    painter.drawRect(0, 0, w - 1, h - 1);
    const QColor light = OleColor::toQColor(kCornerLight);
    const QColor dark = OleColor::toQColor(kCornerDark);
    const struct {
        int x, y;
        const QColor& colour;
    } corners[] = {{0, 1, light},         {1, 1, dark},         {1, 0, light},
                   {w - 2, 0, light},     {w - 2, 1, dark},     {w - 1, 1, light},
                   {0, h - 2, light},     {1, h - 2, dark},     {1, h - 1, light},
                   {w - 1, h - 2, light}, {w - 2, h - 2, dark}, {w - 2, h - 1, light}};
    // Drawn over the outline. Each corner pixel is cut off by the mask, so its two neighbours on
    // the edge are painted light and the one diagonally inside dark.
    for (const auto& c : corners) {
        painter.setPen(c.colour);
        painter.drawPoint(c.x, c.y);
    }
}

void StyledTextBox::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    layoutBoxes();
}

void StyledTextBox::fontChanged() {
    applyLook();
    // A new character set shows the same page text anew.
    if (FontCharset() == m_textCharset) return;
    // Text must be read before m_textCharset changes, as it converts back with the old set;
    // setText then records the new one and shows the text with it.
    const QString text = Text();
    if (text.isEmpty())
        m_textCharset = FontCharset();
    else
        setText(text);
}

void StyledTextBox::raiseKeyDown(const QKeyEvent& event) {
    int16_t code = int16_t(WindowMessageFilterMessage::virtualKey(event.key()));
    int16_t shift = shiftOf(event);
    if (KeyDown) KeyDown(code, shift);
}

void StyledTextBox::keyPressEvent(QKeyEvent* event) {
    // A key the inner box ignores is passed by Qt to this parent as the same event object, which
    // eventFilter has already reported. The pointer is only compared, not followed.
    if (event != m_reportedKey) raiseKeyDown(*event);
    m_reportedKey = nullptr;
    Control::keyPressEvent(event);
}

bool StyledTextBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        m_reportedKey = event;
        raiseKeyDown(*static_cast<QKeyEvent*>(event));
    }
    // The key still goes on to the inner box after being reported, unless the base class filters
    // it out.
    return Control::eventFilter(watched, event);
}

// The order matters: font and length limit come before the text, which is converted and cut by
// them, and the scroll bars before setAlignment, which may change them.
void StyledTextBox::readProperties(const PropertyBag& bag) {
    const QVariant font = bag.ReadProperty("Font");
    if (font.canConvert<StdFont>()) setFont(font.value<StdFont>());
    // The fallbacks here match the defaults given for the same names in writeProperties; change
    // both together.
    m_foreColor = bag.ReadProperty("ForeColor", int32_t(0x80000012)).toInt();
    // A negative stored limit counts as no limit.
    m_maxLength = qMax(0, bag.ReadProperty("MaxLength", 0).toInt());
    m_locked = bag.ReadProperty("Locked", false).toBool();
    setBoxesEnabled(bag.ReadProperty("Enabled", true).toBool());
    setText(bag.ReadProperty("Text", QString()).toString());
    m_multiLine = bag.ReadProperty("MultiLine", false).toBool();
    m_scrollBars = int16_t(bag.ReadProperty("ScrollBars", 0).toInt());
    m_backColor = bag.ReadProperty("BackColor", 0xFFFFFF).toInt();
    const int16_t alignment = int16_t(bag.ReadProperty("Alignment", 0).toInt());
    // A stored password character hides the text as one set later does.
    m_passwordChar = bag.ReadProperty("PasswordChar", QString()).toString().left(1);
    m_linkItem = bag.ReadProperty("LinkItem", QString()).toString();
    setAlignment(alignment);
    // The single font settings are laid over the font read above. A missing one, an empty name or
    // a size of 0 or less keeps what that font has.
    StdFont f = Font();
    f.setBold(bag.ReadProperty("FontBold", f.Bold()).toBool());
    f.setItalic(bag.ReadProperty("FontItalic", f.Italic()).toBool());
    const QString name = bag.ReadProperty("FontName", QString()).toString();
    if (!name.isEmpty()) f.setName(name);
    const float size = bag.ReadProperty("FontSize", 0.0f).toFloat();
    if (size > 0) f.setSize(size);
    f.setStrikethrough(bag.ReadProperty("FontStrikethru", f.Strikethrough()).toBool());
    f.setUnderline(bag.ReadProperty("FontUnderline", f.Underline()).toBool());
    setFont(f);
    // Still needed after setAlignment, which returns early for a stored alignment outside 0 to 2
    // and would leave the values stored directly above unapplied.
    applyLook();
    layoutBoxes();
}

void StyledTextBox::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("Font", QVariant::fromValue(Font()));
    bag.WriteProperty("ForeColor", m_foreColor, int32_t(0x80000012));
    bag.WriteProperty("MaxLength", m_maxLength, 0);
    bag.WriteProperty("Locked", m_locked, false);
    bag.WriteProperty("Enabled", m_boxesEnabled, true);
    // The text belongs to the page that fills the box, never to the stored settings.
    bag.WriteProperty("MultiLine", m_multiLine, false);
    bag.WriteProperty("ScrollBars", m_scrollBars, 0);
    bag.WriteProperty("BackColor", m_backColor, 0xFFFFFF);
    bag.WriteProperty("Alignment", m_alignment, 0);
    bag.WriteProperty("PasswordChar", m_passwordChar, QString());
    bag.WriteProperty("LinkItem", m_linkItem, QString());
    bag.WriteProperty("FontBold", FontBold(), false);
    bag.WriteProperty("FontItalic", FontItalic(), false);
    bag.WriteProperty("FontName", FontName(), QString());
    bag.WriteProperty("FontSize", FontSize(), 0.0f);
    bag.WriteProperty("FontStrikethru", FontStrikethru(), false);
    bag.WriteProperty("FontUnderline", FontUnderline(), false);
}

const PropertyTable& StyledTextBox::propertyTable() const {
    // Built once, on the first call, and shared by every field.
    static const PropertyTable table = [] {
        using S = StyledTextBox;
        PropertyTable t(&Control::commonTable());
        // Alignment before the scroll bars and the line mode, so that its rule sees them.
        t.add<S>("Alignment", &S::Alignment, &S::setAlignment)
            .add<S>("BackColor", &S::BackColor, &S::setBackColor)
            .add<S>("ForeColor", &S::ForeColor, &S::setForeColor)
            .add<S>("MaxLength", &S::maxLength, &S::setmaxLength)
            .add<S>("Locked", &S::Locked, &S::setLocked)
            .add<S>("Enabled", &S::boxesEnabled, &S::setBoxesEnabled)
            .add<S>("ScrollBars", &S::ScrollBars, &S::setScrollBars)
            .add<S>("MultiLine", &S::MultiLine, &S::setMultiLine)
            .add<S>("PasswordChar", &S::PasswordChar, &S::setPasswordChar)
            .add<S>("LinkItem", &S::LinkItem, &S::setLinkItem)
            .add<S>("Text", &S::Text, &S::setText, false);
        Control::addFontProperties(t);
        return t;
    }();
    return table;
}

} // namespace korvane
