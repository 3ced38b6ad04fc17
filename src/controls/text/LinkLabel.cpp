/*
 * Draws one line of text that acts as a link: it changes colour and underline under the pointer
 * and opens its address on a click. Mouse events set the hover state, Refresh turns that state
 * into a caption colour and underline, and paintEvent draws with the result. A click runs
 * BeforeJump, then the jump unless it was cancelled, then the click event. The busy flag is shared
 * by these steps and keeps the label's own changes from setting off its resize, show, font and
 * hover reactions.
 */
#include "controls/text/LinkLabel.h"

#include "core/CharsetText.h"
#include "core/PathResolver.h"
#include "core/PlatformServices.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/ShownText.h"
#include "toolkit/Twips.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <cmath>

namespace korvane {

// Serves as the starting address, as the default when reading and writing the bag, and as a value
// HyperJump refuses, so all of these must keep using the same constant.
const QString LinkLabel::kPlaceholderUrl = QStringLiteral("http://");

namespace {

// The address a page's template carries until an author gives one: it names nothing.
const QString kTemplateUrl = QStringLiteral("c");

// Clears the busy flag when a step ends, also on an early return.
class BusyScope {
  public:
    explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    // Copying is ruled out because the copy's destructor would clear the flag while the first
    // scope was still at work.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& m_flag;
};

} // namespace

LinkLabel::LinkLabel(QWidget* parent) : Control(parent), m_url(kPlaceholderUrl) {
    setMousePointer(99);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::setBackColor(int32_t colour) {
    m_backColor = colour;
    update();
}

// Any style but 0 and 1 is refused with false, and the present style stays.
bool LinkLabel::setBackStyle(int32_t style) {
    if (style != 0 && style != 1) return false;
    m_backStyle = style;
    update();
    return true;
}

void LinkLabel::setCaption(const QString& caption) {
    const bool changed = caption != m_caption;
    m_caption = caption;
    update();
    // Change is raised only for a text that really differs and only in style 0. The field is set
    // before that, so a handler reads the new caption.
    if (changed && m_style == 0) {
        fitCaption();
        if (Change) Change();
    }
}

void LinkLabel::setForeColor(int32_t colour) {
    m_foreColor = colour;
    Refresh();
}

void LinkLabel::setDropColor(int32_t colour) {
    m_dropColor = colour;
    Refresh();
}

void LinkLabel::setDropColorAngleLeft(int16_t angle) {
    // Held within -50 to 50, so 80 is stored as 50 rather than refused.
    m_angleLeft = int16_t(std::clamp<int>(angle, -50, 50));
    Refresh();
}

void LinkLabel::setDropColorAngleTop(int16_t angle) {
    m_angleTop = int16_t(std::clamp<int>(angle, -50, 50));
    Refresh();
}

void LinkLabel::setHover(bool on) {
    m_hover = on;
    Refresh();
}

void LinkLabel::setLinkColor(int32_t colour) {
    m_linkColor = colour;
    Refresh();
}

void LinkLabel::setLinkPicture(const Picture& picture) {
    m_picture = picture;
    // In style 1 each assignment raises Change, without comparing the pictures. In style 0 the
    // picture is only stored.
    if (m_style == 1) {
        fitCaption();
        if (Change) Change();
    }
}

bool LinkLabel::setStyle(int32_t style) {
    if (style != 0 && style != 1) return false;
    if (style != m_style) {
        m_style = style;
        // The hover state belongs to the old style's look, so it is dropped before the label is
        // refreshed in the new one.
        m_hovered = false;
        fitCaption();
        Refresh();
    }
    return true;
}

int32_t LinkLabel::ScaleHeight() const {
    // The pixel height in twips, rounded to a whole number, with halves going to the even
    // neighbour in the default rounding mode.
    return int32_t(std::nearbyint(Twips::fromPixels(height())));
}

int32_t LinkLabel::ScaleWidth() const {
    return int32_t(std::nearbyint(Twips::fromPixels(width())));
}

// Returns 0 when there is no address to open, 42 when the platform opened it and 2 when it did
// not.
int32_t LinkLabel::HyperJump(const QString& url) {
    // Only a real address is opened: an empty one, and the placeholders a new or a template
    // label carries, name nothing the shell could open.
    if (url.isEmpty() || url == kPlaceholderUrl || url == kTemplateUrl) return 0;
    setCursor(Qt::WaitCursor);
    // fromUserInput also accepts an address typed without its scheme. The wait cursor stays only
    // as long as this call.
    const int32_t result = PlatformServices::current().openUrl(QUrl::fromUserInput(url)) ? 42 : 2;
    setCursor(Qt::PointingHandCursor);
    return result;
}

// Brings colour and underline in line with the hover state and asks for a repaint. In style 1 only
// the repaint is done.
void LinkLabel::Refresh() {
    if (m_style == 0) {
        // With hover turned off the caption looks like a link all the time; with it on, only while
        // the pointer is over it.
        const bool linkLook = !m_hover || m_hovered;
        const int32_t colour = linkLook ? m_linkColor : m_foreColor;
        if (colour != m_captionColour) m_captionColour = colour;
        if (linkLook != FontUnderline()) {
            // Held while the underline changes, so that fontChanged does not run fitCaption and
            // raise Resize for a mere change of look.
            BusyScope busy(m_busy);
            setFontUnderline(linkLook);
        }
    }
    BusyScope busy(m_busy);
    update();
}

// Asks for a repaint, then raises Resize. The inner block ends first, so the handler runs with the
// busy flag cleared.
void LinkLabel::fitCaption() {
    {
        BusyScope busy(m_busy);
        update();
    }
    if (Resize) Resize();
}

void LinkLabel::playHoverSound() const {
    // The sound plays alongside the program; a missing file plays nothing (no default sound).
    const QString path = PathResolver::resolve(QString(
        PathResolver::applicationFolderWithSeparator() + QStringLiteral("data\\cross.wav")));
    // Tested at each playing, so a sound file added or removed while the program runs is noticed.
    if (!QFileInfo(path).isFile()) return;
    PlatformServices::current().playSound(path);
}

void LinkLabel::startHover() {
    // No hover look starts during a jump or a property load, or for a label without an address.
    // The last test avoids a second refresh when the look is already on.
    if (!m_busy && m_hover && !m_url.isEmpty() && !m_hovered) {
        m_hovered = true;
        Refresh();
    }
}

void LinkLabel::endHover() {
    if (m_hover && m_hovered) {
        m_hovered = false;
        Refresh();
    }
}

// The order matters to handlers: BeforeJump comes first and can cancel, the jump follows, and the
// click is raised last, even after a cancelled jump.
void LinkLabel::handleClick() {
    // Taken before any handler runs, since a handler may change the hover state.
    const bool wasHovered = m_hovered;
    {
        BusyScope busy(m_busy);
        bool cancel = false;
        if (BeforeJump) BeforeJump(cancel);
        if (!cancel) HyperJump(m_url);
    }
    raiseClick();
    // The click handler may have begun to unload the label, and then it is not refreshed any more.
    if (wasHovered && !isUnloading()) {
        m_hovered = false;
        Refresh();
    }
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event) {
    // The hover sound plays once each time the pointer comes over the caption.
    if (!m_pointerInside) {
        m_pointerInside = true;
        startHover();
        playHoverSound();
    }
    Control::mouseMoveEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    m_pointerInside = false;
    endHover();
    Control::leaveEvent(event);
}

void LinkLabel::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    if (!m_busy) fitCaption();
}

// Reading the bag sets the fields without choosing a caption colour or underline, so showing the
// label does it here.
void LinkLabel::showEvent(QShowEvent* event) {
    Control::showEvent(event);
    if (!m_busy) Refresh();
}

void LinkLabel::fontChanged() {
    if (!m_busy) fitCaption();
}

void LinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only back style 1 fills the background; with 0 the text is drawn over whatever is already
    // there.
    if (m_backStyle == 1) painter.fillRect(rect(), OleColor::toQColor(m_backColor));
    painter.setFont(font());
    // This is the colour Refresh last chose, so a new link or text colour shows only after Refresh
    // has run.
    painter.setPen(OleColor::toQColor(m_captionColour));
    // The caption as the link's font shows it: read again in its character set's code page.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     CharsetText::asShown(ShownText::line(m_caption), FontCharset()));
}

void LinkLabel::readProperties(const PropertyBag& bag) {
    m_backColor = bag.ReadProperty("BackColor", int32_t(0x8000000F)).toInt();
    m_foreColor = bag.ReadProperty("ForeColor", int32_t(0x80000012)).toInt();
    m_dropColor = bag.ReadProperty("DropColor", 0xFFFFFF).toInt();
    m_angleLeft = int16_t(bag.ReadProperty("DropColorAngleLeft", 0).toInt());
    m_angleTop = int16_t(bag.ReadProperty("DropColorAngleTop", 0).toInt());
    m_linkColor = bag.ReadProperty("LinkColor", 0xFF0000).toInt();
    m_hover = bag.ReadProperty("Hover", true).toBool();
    const int32_t style = bag.ReadProperty("Style", 0).toInt();
    // A stored style that is unknown becomes 0 here, while setStyle would refuse it.
    m_style = style == 1 ? 1 : 0;
    const QVariant picture = bag.ReadProperty("Picture");
    m_picture = picture.canConvert<Picture>() ? picture.value<Picture>() : Picture();
    m_url = bag.ReadProperty("URL", kPlaceholderUrl).toString();
    // Set while the caption, font and enabled state are read, so that setFont does not raise
    // Resize with the label half loaded. It is cleared before fitCaption, which then reports the
    // whole load once.
    m_busy = true;
    m_caption = bag.ReadProperty("Caption", Name()).toString();
    const QVariant font = bag.ReadProperty("Font");
    if (font.canConvert<StdFont>()) setFont(font.value<StdFont>());
    const int32_t backStyle = bag.ReadProperty("BackStyle", 1).toInt();
    m_backStyle = backStyle == 0 ? 0 : 1;
    setEnabled(bag.ReadProperty("Enabled", true).toBool());
    m_busy = false;
    fitCaption();
}

void LinkLabel::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("Caption", m_caption, Name());
    bag.WriteProperty("Font", QVariant::fromValue(Font()));
    bag.WriteProperty("BackStyle", m_backStyle, 1);
    bag.WriteProperty("Enabled", isEnabled(), true);
    bag.WriteProperty("BackColor", m_backColor, int32_t(0x8000000F));
    bag.WriteProperty("ForeColor", m_foreColor, int32_t(0x80000012));
    bag.WriteProperty("DropColor", m_dropColor, 0xFFFFFF);
    bag.WriteProperty("DropColorAngleLeft", m_angleLeft, 0);
    bag.WriteProperty("DropColorAngleTop", m_angleTop, 0);
    bag.WriteProperty("Hover", m_hover, true);
    bag.WriteProperty("LinkColor", m_linkColor, 0xFF0000);
    bag.WriteProperty("Style", m_style, 0);
    // A label without a picture writes no key, and reading then yields an empty picture again.
    if (m_picture.Type() != Picture::None)
        bag.WriteProperty("Picture", QVariant::fromValue(m_picture));
    bag.WriteProperty("URL", m_url, kPlaceholderUrl);
}

const PropertyTable& LinkLabel::propertyTable() const {
    // Built on the first call and shared by all link labels, as it holds only accessors and
    // functions that are handed the label.
    static const PropertyTable table = [] {
        using L = LinkLabel;
        PropertyTable t(&Control::commonTable());
        t.add<L>("BackColor", &L::BackColor, &L::setBackColor)
            .add<L>("BackStyle", &L::BackStyle, &L::setBackStyle)
            .add<L>("Caption", &L::Caption, &L::setCaption)
            .addReadOnly<L>("Caption2", &L::Caption2)
            .add<L>("ForeColor", &L::ForeColor, &L::setForeColor)
            .add<L>("DropColor", &L::DropColor, &L::setDropColor)
            .add<L>("DropColorAngleLeft", &L::DropColorAngleLeft, &L::setDropColorAngleLeft)
            .add<L>("DropColorAngleTop", &L::DropColorAngleTop, &L::setDropColorAngleTop)
            .add<L>("Hover", &L::Hover, &L::setHover)
            .add<L>("LinkColor", &L::LinkColor, &L::setLinkColor)
            .add<L>("Picture", &L::LinkPicture, &L::setLinkPicture)
            .add<L>("Style", &L::Style, &L::setStyle)
            .add<L>("url", &L::url, &L::seturl)
            .addReadOnly<L>("ScaleHeight", &L::ScaleHeight)
            .addReadOnly<L>("ScaleWidth", &L::ScaleWidth)
            .addMethod<L>("Refresh",
                          [](L& l, const QVariantList&) -> std::optional<QVariant> {
                              l.Refresh();
                              return QVariant();
                          })
            .addMethod<L>("HyperJump",
                          [](L& l, const QVariantList& args) -> std::optional<QVariant> {
                              // A call without an address yields no result at all, as distinct
                              // from the 0 that HyperJump returns for an empty one. Arguments
                              // after the first are ignored.
                              if (args.isEmpty()) return std::nullopt;
                              return QVariant(l.HyperJump(args.front().toString()));
                          });
        Control::addFontProperties(t);
        return t;
    }();
    return table;
}

} // namespace korvane
