#include "toolkit/Control.h"

#include "toolkit/ControlAccessibility.h"
#include "toolkit/FontChangeHold.h"
#include "toolkit/MouseArguments.h"
#include "toolkit/ShownText.h"
#include "toolkit/Twips.h"

#include <QMouseEvent>

#include <utility>

namespace korvane {

namespace {

// Calls a copy of the handler: it may unload the control, which empties the control's events.
template <class F, class... A> void invokeEvent(const F& event, A... args) {
    const F handler = event;
    if (handler) handler(args...);
}

} // namespace

Control::Control(QWidget* parent) : QWidget(parent) {
    ControlAccessibility::install();
    setMouseTracking(true);
    // A new control has no place and no size; the widget starts out the same.
    applyGeometry();
}

Control::~Control() {
    // A hidden control shows nothing, so its going leaves nothing to draw again; but a widget
    // being destroyed marks its place in its window for drawing whatever it showed. A page change
    // deletes the old page's hidden objects after the new page is on the screen, and that would
    // draw and send the new page a second time, one piece per old object. The place shrinks to
    // nothing first.
    if (isHidden() && !isWindow()) {
        if (minimumSize() != QSize(0, 0)) setMinimumSize(0, 0);
        setGeometry(QRect(geometry().topLeft(), QSize(0, 0)));
    }
}

void Control::applyGeometry() {
    setGeometry(Twips::toPixels(m_left), Twips::toPixels(m_top), Twips::toSide(m_width),
                Twips::toSide(m_height));
}

namespace {

// A twips value that still lands on the widget's pixel is kept as it was given (100 twips stay
// 100, not the 105 of its pixel); one that does not is replaced by the widget's pixels.
void follow(float& twips, int pixels, int (*land)(double)) {
    if (land(twips) != pixels) twips = float(Twips::fromPixels(pixels));
}

} // namespace

void Control::followWidget() const {
    const QRect widget = geometry();
    follow(m_left, widget.x(), &Twips::toPixels);
    follow(m_top, widget.y(), &Twips::toPixels);
    follow(m_width, widget.width(), &Twips::toSide);
    follow(m_height, widget.height(), &Twips::toSide);
}

float Control::Left() const {
    followWidget();
    return m_left;
}

float Control::Top() const {
    followWidget();
    return m_top;
}

float Control::Width() const {
    followWidget();
    return m_width;
}

float Control::Height() const {
    followWidget();
    return m_height;
}

void Control::setLeft(float twips) {
    followWidget();
    m_left = twips;
    applyGeometry();
}

void Control::setTop(float twips) {
    followWidget();
    m_top = twips;
    applyGeometry();
}

bool Control::setWidth(float twips) {
    if (twips < 0) return false;
    followWidget();
    m_width = twips;
    applyGeometry();
    return true;
}

bool Control::setHeight(float twips) {
    if (twips < 0) return false;
    followWidget();
    m_height = twips;
    applyGeometry();
    return true;
}

void Control::Move(float left, std::optional<float> top, std::optional<float> width,
                   std::optional<float> height) {
    followWidget();
    m_left = left;
    if (top) m_top = *top;
    if (width && *width >= 0) m_width = *width;
    if (height && *height >= 0) m_height = *height;
    applyGeometry();
}

bool Control::ZOrder(int position) {
    if (position == 0)
        raise();
    else if (position == 1)
        lower();
    else
        return false;
    return true;
}

void Control::setToolTipText(const QString& text) {
    m_toolTipText = text;
    setToolTip(ShownText::screenful(text));
}

template <class Change> void Control::editFont(Change change) {
    StdFont font = m_font;
    change(font);
    setFont(font);
}

void Control::setFont(const StdFont& font) {
    m_font = font;
    if (m_fontHolds > 0) {
        m_fontPending = true;
        return;
    }
    applyFont();
}

void Control::applyFont() {
    QWidget::setFont(m_font.toQFont());
    fontChanged();
    update();
}

void Control::releaseFontChanges() {
    if (m_fontHolds == 0 || --m_fontHolds > 0 || !m_fontPending) return;
    m_fontPending = false;
    applyFont();
}

void Control::setFontName(const QString& name) {
    editFont([&](StdFont& font) { font.setName(name); });
}

bool Control::setFontSize(float points) {
    StdFont font = m_font;
    if (!font.setSize(points)) return false;
    setFont(font);
    return true;
}

void Control::setFontBold(bool on) {
    editFont([&](StdFont& font) { font.setBold(on); });
}

void Control::setFontItalic(bool on) {
    editFont([&](StdFont& font) { font.setItalic(on); });
}

void Control::setFontUnderline(bool on) {
    editFont([&](StdFont& font) { font.setUnderline(on); });
}

void Control::setFontStrikethru(bool on) {
    editFont([&](StdFont& font) { font.setStrikethrough(on); });
}

void Control::setFontCharset(int16_t charset) {
    editFont([&](StdFont& font) { font.setCharset(charset); });
}

const PropertyTable& Control::commonTable() {
    static const PropertyTable table = [] {
        PropertyTable t;
        t.add<Control>("Left", &Control::Left, &Control::setLeft)
            .add<Control>("Top", &Control::Top, &Control::setTop)
            .add<Control>("Width", &Control::Width, &Control::setWidth)
            .add<Control>("Height", &Control::Height, &Control::setHeight)
            .add<Control>("Visible", &Control::Visible, &Control::setVisibleValue, false)
            .add<Control>("Enabled", &Control::Enabled, &Control::setEnabledValue)
            .add<Control>("Tag", &Control::Tag, &Control::setTag)
            .add<Control>("ToolTipText", &Control::ToolTipText, &Control::setToolTipText)
            .add<Control>("MousePointer", &Control::MousePointer, &Control::setMousePointer)
            .add<Control>("MouseIcon", &Control::MouseIcon, &Control::setMouseIcon);
        t.addReadOnly<Control>("Index", &Control::Index);
        t.addReadOnly<Control>("Name", &Control::Name);
        t.addMethod<Control>("ZOrder",
                             [](Control& c, const QVariantList& args) -> std::optional<QVariant> {
                                 int position = 0;
                                 if (!args.isEmpty()) {
                                     const auto value = vconv::toInteger(args.at(0));
                                     if (!value) return std::nullopt;
                                     position = *value;
                                 }
                                 if (!c.ZOrder(position)) return std::nullopt;
                                 return QVariant();
                             });
        t.addMethod<Control>("Move",
                             [](Control& c, const QVariantList& args) -> std::optional<QVariant> {
                                 std::optional<float> values[4];
                                 if (args.isEmpty() || args.size() > 4) return std::nullopt;
                                 for (qsizetype i = 0; i < args.size(); ++i) {
                                     values[i] = vconv::toSingle(args.at(i));
                                     if (!values[i]) return std::nullopt;
                                 }
                                 c.Move(*values[0], values[1], values[2], values[3]);
                                 return QVariant();
                             });
        t.addMethod<Control>("Refresh",
                             [](Control& c, const QVariantList&) -> std::optional<QVariant> {
                                 c.update();
                                 return QVariant();
                             });
        return t;
    }();
    return table;
}

void Control::addFontProperties(PropertyTable& table) {
    table.add<Control>("FontName", &Control::FontName, &Control::setFontName)
        .add<Control>("FontSize", &Control::FontSize, &Control::setFontSize)
        .add<Control>("FontBold", &Control::FontBold, &Control::setFontBold)
        .add<Control>("FontItalic", &Control::FontItalic, &Control::setFontItalic)
        .add<Control>("FontUnderline", &Control::FontUnderline, &Control::setFontUnderline)
        .add<Control>("FontStrikethru", &Control::FontStrikethru, &Control::setFontStrikethru)
        .add<Control>("FontCharset", &Control::FontCharset, &Control::setFontCharset);
    for (const char* part : {"FontName", "FontSize", "FontBold", "FontItalic", "FontUnderline",
                             "FontStrikethru", "FontCharset"})
        table.markFontPart(QString::fromLatin1(part));
}

const PropertyTable& Control::propertyTable() const {
    return commonTable();
}

bool Control::letProperty(const QString& name, const QVariant& value) {
    const PropertyTable::Property* property = propertyTable().findProperty(name);
    if (property == nullptr || !property->let) return false;
    return property->let(*this, value);
}

std::optional<QVariant> Control::getProperty(const QString& name) const {
    const PropertyTable::Property* property = propertyTable().findProperty(name);
    if (property == nullptr) return std::nullopt;
    return property->get(*this);
}

std::optional<QVariant> Control::callMethod(const QString& name, const QVariantList& args) {
    const PropertyTable::Method* method = propertyTable().findMethod(name);
    if (method == nullptr) return std::nullopt;
    return (*method)(*this, args);
}

bool Control::isSharedMember(const PropertyTable::Property& property) {
    return commonTable().addedHere(property);
}

void Control::copySettingsFrom(const Control& source) {
    if (&source.propertyTable() != &propertyTable()) return;
    // A run of font parts reaches the widget as one font, before the next other setting.
    std::optional<FontChangeHold> fontParts;
    for (const PropertyTable::Property* property : propertyTable().properties()) {
        if (!property->designTime || !property->let) continue;
        if (!property->fontPart)
            fontParts.reset();
        else if (!fontParts)
            fontParts.emplace(*this);
        QVariant value = property->get(source);
        // The members every control shares set nothing but their value, so one the new element
        // already holds is left alone: a page of hundreds of elements would otherwise place,
        // tip and point each of them twice. The members of the derived classes, and the font,
        // which also reaches the widget, are always set.
        if (!property->fontPart && isSharedMember(*property) && property->get(*this) == value)
            continue;
        property->let(*this, std::move(value));
    }
    fontParts.reset();
    m_name = source.m_name;
}

void Control::raiseClick() {
    invokeEvent(m_events.Click);
}

void Control::raiseDblClick() {
    invokeEvent(m_events.DblClick);
}

void Control::raiseMouseDown(int button, int shift, float x, float y) {
    invokeEvent(m_events.MouseDown, button, shift, x, y);
}

void Control::raiseMouseMove(int button, int shift, float x, float y) {
    invokeEvent(m_events.MouseMove, button, shift, x, y);
}

void Control::raiseMouseUp(int button, int shift, float x, float y) {
    invokeEvent(m_events.MouseUp, button, shift, x, y);
}

void Control::unloadControl() {
    if (m_unloadPending) return;
    m_unloadPending = true;
    hide();
    m_events = ControlEvents();
    // Nothing of the control reports any more: a timer or a player inside it that fires before
    // it is gone cannot reach the handler of the element that took its index.
    blockSignals(true);
    for (QObject* part : findChildren<QObject*>())
        part->blockSignals(true);
    // Any event being delivered may be one of this control's or of a widget inside it (a key in
    // its edit field, a tick of its timer) whose handler ran the script that unloads it, and Qt
    // goes on using that widget after the handler returns. The control is destroyed once every
    // event on the stack has returned: a deferred delete never runs inside the event that asked
    // for it, nor in the events a nested loop runs meanwhile.
    deleteLater();
}

void Control::mousePressEvent(QMouseEvent* event) {
    raiseMouseDown(MouseArguments::button(event->button()),
                   MouseArguments::shift(event->modifiers()),
                   float(Twips::fromPixels(event->position().x())),
                   float(Twips::fromPixels(event->position().y())));
}

void Control::mouseReleaseEvent(QMouseEvent* event) {
    raiseMouseUp(MouseArguments::button(event->button()), MouseArguments::shift(event->modifiers()),
                 float(Twips::fromPixels(event->position().x())),
                 float(Twips::fromPixels(event->position().y())));
    const bool endsDoubleClick = releaseEndsDoubleClick(*event);
    if (!m_unloadPending && !endsDoubleClick && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        clickedByUser();
}

void Control::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    noteDoubleClick(*event);
    raiseDblClick();
}

void Control::noteDoubleClick(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) m_releaseEndsDoubleClick = true;
}

bool Control::releaseEndsDoubleClick(const QMouseEvent& event) {
    return event.button() == Qt::LeftButton && std::exchange(m_releaseEndsDoubleClick, false);
}

bool Control::passFocusByArrow(int keyCode) {
    constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
    if (keyCode != kLeft && keyCode != kUp && keyCode != kRight && keyCode != kDown) return false;
    focusNextPrevChild(keyCode == kRight || keyCode == kDown);
    return true;
}

void Control::mouseMoveEvent(QMouseEvent* event) {
    raiseMouseMove(MouseArguments::button(event->buttons()),
                   MouseArguments::shift(event->modifiers()),
                   float(Twips::fromPixels(event->position().x())),
                   float(Twips::fromPixels(event->position().y())));
}

} // namespace korvane
