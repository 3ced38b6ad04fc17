/*
 * Drives a scroll bar made of a track that carries a thumb and four arrow buttons, with one pair
 * of buttons for each direction. Mouse input reaches the part* methods, is turned from pixels into
 * twips and ends as a button step, a page step or a thumb drag. Steps go through setValue, which
 * clamps the value, places the thumb and raises Change; a drag works the other way, placing the
 * thumb, reading the value from it and raising Scroll. Changes of size and most settings run
 * layOut, which sizes, paints and places the parts in that order. Event handlers may destroy the
 * bar, so members are used after an event only behind a QPointer check.
 */
#include "controls/scrollbar/ScrollBar.h"

#include "controls/scrollbar/ScrollBarCanvas.h"
#include "controls/scrollbar/ScrollBarPainter.h"
#include "controls/scrollbar/ScrollRange.h"
#include "core/Conversions.h"
#include "core/PlatformServices.h"
#include "toolkit/ColourKit.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/Twips.h"

#include <QLocale>
#include <QPointer>

namespace korvane {

namespace {

// Arrow buttons and the thumb show the hover face only this far inside their edges (twips).
constexpr float kHoverBand = 60;
// The thickness a newly placed bar takes (twips).
constexpr float kNewBarThickness = 315;
// The size of the thumb and the arrow buttons before any layout (twips).
constexpr float kDesignedPartSize = 315;
// The longest repeat interval ScrollInterval accepts (ms).
constexpr int16_t kLongestInterval = 10000;

// Rounds a tie to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The value must fit in 32 bits,
// as the cast does not check it.
int32_t roundToInt(double value) {
    return int32_t(conv::roundHalfEven(value));
}

// The skin pictures of each arrow button: normal, pressed, hover, disabled.
struct ArrowPictures {
    SkinPicture normal, pressed, hover, disabled;
};
// Rows are picked by the Arrow value, so they must keep the order in which the constructor creates
// the buttons: up, down, left, right.
constexpr ArrowPictures kArrowPictures[4] = {
    {SkinPicture::ButtonTopUp, SkinPicture::ButtonTopDown, SkinPicture::ButtonTopHover,
     SkinPicture::ButtonTopDisabled},
    {SkinPicture::ButtonBottomUp, SkinPicture::ButtonBottomDown, SkinPicture::ButtonBottomHover,
     SkinPicture::ButtonBottomDisabled},
    {SkinPicture::ButtonLeftUp, SkinPicture::ButtonLeftDown, SkinPicture::ButtonLeftHover,
     SkinPicture::ButtonLeftDisabled},
    {SkinPicture::ButtonRightUp, SkinPicture::ButtonRightDown, SkinPicture::ButtonRightHover,
     SkinPicture::ButtonRightDisabled},
};

} // namespace

// Thumb and buttons are children of the track, not of the bar, so their places are measured from
// the track's corner. That matches the bar's own corner because the layout keeps the track at 0,
// 0.
ScrollBar::ScrollBar(QWidget* parent) : Control(parent) {
    using Role = ScrollBarPart::Role;
    m_track = new ScrollBarPart(Role::Track, *this, this);
    m_thumb = new ScrollBarPart(Role::Thumb, *this, m_track);
    m_thumb->place(0, 0, kDesignedPartSize, kDesignedPartSize);
    const Role roles[4] = {Role::Up, Role::Down, Role::Left, Role::Right};
    for (size_t i = 0; i < 4; ++i) {
        m_arrows[i] = new ScrollBarPart(roles[i], *this, m_track);
        // The size the buttons are designed with, kept until a layout gives them another.
        m_arrows[i]->place(0, 0, kDesignedPartSize, kDesignedPartSize);
        m_repeat[i] = new Timer(this);
        m_repeat[i]->setEnabled(false);
        m_repeat[i]->setInterval(100);
        // The index is captured by value, so each timer goes on serving its own button after the
        // loop has ended. The bar owns the timers.
        m_repeat[i]->setHandler([this, i] { onRepeatTimer(Arrow(i)); });
    }
    showButtons();
}

ScrollBar::~ScrollBar() {
    // The parts outlive this destructor (the widget base deletes them) and are hidden on the way:
    // they must not report that to a bar whose members are gone.
    m_track->forgetListener();
    m_thumb->forgetListener();
    for (ScrollBarPart* arrow : m_arrows)
        arrow->forgetListener();
}

// ---- creation and the property bag ----

void ScrollBar::initProperties() {
    // Only the settings are filled in here. The flag makes the next layout choose the direction
    // from the bar's shape, which is not known yet.
    m_settings = ScrollBarSettings::forNewInstance();
    m_autoOrient = true;
}

// The result tells whether the bag was read in full, but the settings are applied and laid out in
// either case. No Change is raised for the value read.
bool ScrollBar::readProperties(const PropertyBag& bag) {
    const bool ok = m_settings.read(bag);
    // A stored value outside its range would put the thumb outside its travel: it is pulled in.
    m_settings.value =
        ScrollRange::clamp(m_settings.value, m_settings.minValue, m_settings.maxValue);
    // A stored bar keeps its stored direction and thickness; without this line the next layout
    // would choose both anew.
    m_autoOrient = false;
    // A locked bar takes no input, yet it is still painted as enabled, since applyLook looks at
    // the enabled setting alone.
    QWidget::setEnabled(m_settings.enabled && !m_settings.locked);
    // A negative stored interval becomes 0.
    for (Timer* timer : m_repeat)
        timer->setInterval(qMax<int>(0, m_settings.scrollInterval));
    layOut();
    return ok;
}

void ScrollBar::writeProperties(PropertyBag& bag) const {
    m_settings.write(bag);
}

// ---- the value range ----

void ScrollBar::setValue(int32_t value) {
    // The value is clamped first, so the thumb is placed from a value inside the range. Change is
    // raised on every call, even when the value stays the same, and comes last because its handler
    // may destroy the bar.
    m_settings.value = ScrollRange::clamp(value, m_settings.minValue, m_settings.maxValue);
    placeScroller();
    raiseChange();
}

// Button clicks, repeat ticks and track presses all end here. At the end of the range the value
// stays put, but Change is still raised.
void ScrollBar::stepValue(int64_t delta) {
    setValue(ScrollRange::step(m_settings.value, delta, m_settings.minValue, m_settings.maxValue));
}

void ScrollBar::setMinValue(int32_t value) {
    // A refused minimum shows the message and leaves both the old minimum and the value as they
    // were.
    if (!ScrollRange::acceptsWidth(value, m_settings.maxValue)) {
        showMessage(QStringLiteral("Invalid property value. Difference between Min and Max "
                                   "values cannot exceed ") +
                    QLocale(QLocale::English, QLocale::UnitedStates)
                        .toString(qint64(ScrollRange::kWidestRange)));
        return;
    }
    // setValue runs the host's Change handler, which may delete this bar. The guarded pointer
    // turns null in that case and the layout is skipped.
    QPointer<ScrollBar> alive(this);
    m_settings.minValue = value;
    // A value below the new minimum is pulled up to it: with value 5 and a new minimum of 10 the
    // value becomes 10. Change is raised even when the value already fits.
    setValue(m_settings.value < value ? value : m_settings.value);
    if (alive) layOut();
}

void ScrollBar::setMaxValue(int32_t value) {
    // A maximum at or below the minimum is ignored without a message, so this setter never leaves
    // an empty range.
    if (value <= m_settings.minValue) return;
    if (!ScrollRange::acceptsWidth(m_settings.minValue, value)) {
        showMessage(QStringLiteral("Invalid property value. Difference between Min and Max "
                                   "values cannot exceed ") +
                    QString::number(qint64(ScrollRange::kWidestRange)));
        return;
    }
    QPointer<ScrollBar> alive(this);
    m_settings.maxValue = value;
    // The new limit is stored before this call because setValue clamps against it. With value 80
    // and a new maximum of 50 the value becomes 50.
    setValue(m_settings.value > value ? value : m_settings.value);
    if (alive) layOut();
}

void ScrollBar::setSmallChange(int32_t value) {
    // A number out of range is not refused but replaced: after the message the step is 1, so 0 and
    // 40000 both end as 1.
    if (value < 1 || value > 32767) {
        showMessage(QStringLiteral("Invalid property value"));
        value = 1;
    }
    m_settings.smallChange = value;
}

void ScrollBar::setLargeChange(int32_t value) {
    // The page step follows the rule of the small step: a number outside 1 to 32767 shows the
    // message and is stored as 1.
    if (value < 1 || value > 32767) {
        showMessage(QStringLiteral("Invalid property value"));
        value = 1;
    }
    m_settings.largeChange = value;
}

void ScrollBar::showMessage(const QString& text) {
    PlatformServices::current().messageBox(text, MsgBox::Critical | MsgBox::OkOnly,
                                           QStringLiteral("Error"));
}

// ---- state properties ----

void ScrollBar::setOrientation(int32_t value) {
    if (value != m_settings.orientation) {
        // Turning the bar swaps its extent; each change of size is laid out as a resize.
        const float oldWidth = Width();
        // The old width had to be saved first, as this call overwrites it. A bar 300 wide and 3000
        // high becomes 3000 wide and 300 high. Both calls may lay the bar out while the old
        // direction is still set.
        setWidth(float(conv::roundHalfEven(Height())));
        setHeight(oldWidth);
    }
    // The direction is stored after the swap, and the layout below puts the parts right for it
    // whatever the two resizes did.
    m_settings.orientation = value;
    showButtons();
    layOut();
}

void ScrollBar::setStyle(int32_t value) {
    m_settings.style = value;
    showButtons();
    layOut();
}

void ScrollBar::setEnabledValue(bool value) {
    m_settings.enabled = value;
    QWidget::setEnabled(value);
    showButtons();
    layOut();
}

void ScrollBar::setButtonsVisible(bool value) {
    // The setting is stored before the layout, because the layout reads it to decide whether the
    // buttons take room at the ends or stand outside the bar.
    m_settings.buttonsVisible = value;
    const bool vertical = m_settings.vertical();
    setArrowsVisible(vertical && value, !vertical && value);
    layOut();
}

void ScrollBar::setScrollInterval(int16_t value) {
    // A longer interval is ignored and the old one stays; 10000 itself is accepted.
    if (value > kLongestInterval) return;
    m_settings.scrollInterval = value;
}

// One setter serves many whole-number settings through a pointer to the member. scrollerHeightMax
// alone skips the layout; sizeParts does not read it.
void ScrollBar::setSetting(int32_t ScrollBarSettings::*field, int32_t value) {
    m_settings.*field = value;
    if (field != &ScrollBarSettings::scrollerHeightMax) layOut();
}

// An empty optional removes the picture. How much is redrawn depends on the picture's own entry:
// buttons and layout, layout only, or nothing.
void ScrollBar::setSkinPicture(SkinPicture which, std::optional<Picture> picture) {
    m_settings.pictures[size_t(which)] = std::move(picture);
    switch (ScrollBarSettings::pictureInfo(which).afterSet) {
    case ScrollBarSettings::AfterSet::ButtonsAndLayout:
        showButtons();
        layOut();
        break;
    case ScrollBarSettings::AfterSet::Layout:
        layOut();
        break;
    case ScrollBarSettings::AfterSet::Nothing:
        break;
    }
}

// ---- geometry and layout ----

bool ScrollBar::setWidth(float twips) {
    // When the base class reports false the size is left alone and nothing is laid out.
    if (!Control::setWidth(twips)) return false;
    layOutIfResized();
    return true;
}

bool ScrollBar::setHeight(float twips) {
    if (!Control::setHeight(twips)) return false;
    layOutIfResized();
    return true;
}

void ScrollBar::Move(float left, std::optional<float> top, std::optional<float> width,
                     std::optional<float> height) {
    Control::Move(left, top, width, height);
    layOutIfResized();
}

void ScrollBar::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    layOutIfResized();
}

void ScrollBar::showEvent(QShowEvent* event) {
    Control::showEvent(event);
    // A bar sized while hidden is laid out for that size before it is first seen.
    layOutIfResized();
}

// One change of size can be reported twice, by the setter and by the resize event. The second
// report finds the size already laid out and does nothing.
void ScrollBar::layOutIfResized() {
    if (m_inLayout) return;
    if (m_laidOutSize != QSizeF(Width(), Height())) layOut();
}

void ScrollBar::layOut() {
    // A change of size made by the layout itself (a new bar's thickness) is part of this run.
    if (m_inLayout) return;
    // The flag stays up for the whole run, so resizes made inside it return at once instead of
    // starting a nested layout.
    m_inLayout = true;
    if (m_autoOrient) {
        detectOrientation();
        showButtons();
    }
    // The order matters: the looks are painted on faces that already have their size, the buttons
    // are placed by their new lengths, and the thumb's travel is measured from the placed buttons.
    sizeParts();
    applyLook();
    m_track->place(0, 0, Width(), Height());
    placeButtons();
    placeScroller();
    // The size is read again at the end because choosing the direction may have changed it.
    // Recording the earlier size would cause a needless second layout.
    m_laidOutSize = QSizeF(Width(), Height());
    m_inLayout = false;
}

void ScrollBar::detectOrientation() {
    // Cleared at once, so the direction is chosen a single time and later changes of shape do not
    // turn the bar.
    m_autoOrient = false;
    // A square bar counts as vertical.
    m_settings.orientation = Height() >= Width() ? 1 : 0;
    m_track->place(0, 0, Width(), Height());
    showButtons();
    // Only the thickness changes and the length is kept: a new bar 1000 wide and 3000 high becomes
    // 315 wide and 3000 high. The base class setter is called directly, as this already runs
    // inside a layout.
    if (m_settings.orientation == 1)
        Control::setWidth(kNewBarThickness);
    else
        Control::setHeight(kNewBarThickness);
}

void ScrollBar::setArrowsVisible(bool vertical, bool horizontal) {
    // Each button goes straight to its final state: hiding a held button for a moment would end
    // its hold.
    m_arrows[ArrowUp]->setVisible(vertical);
    m_arrows[ArrowDown]->setVisible(vertical);
    m_arrows[ArrowRight]->setVisible(horizontal);
    m_arrows[ArrowLeft]->setVisible(horizontal);
}

void ScrollBar::showButtons() {
    const bool shown = m_settings.buttonsVisible;
    // An orientation other than 0 or 1 shows no buttons here.
    setArrowsVisible(shown && m_settings.orientation == 1, shown && m_settings.orientation == 0);
    m_thumb->setVisible(true);
}

// Sets the parts' sizes and leaves their places for placeButtons and placeScroller. Length runs
// along the bar and thickness across it, so one calculation serves both directions.
void ScrollBar::sizeParts() {
    const float width = Width();
    const float height = Height();
    const bool drawn = m_settings.style == 0 || m_settings.style == 1;
    m_track->place(m_track->left(), m_track->top(), width, height);
    const bool vertical = m_settings.vertical();
    ScrollBarPart* first = m_arrows[vertical ? ArrowUp : ArrowLeft];
    ScrollBarPart* second = m_arrows[vertical ? ArrowDown : ArrowRight];
    const float length = vertical ? height : width;
    const float thickness = vertical ? width : height;
    const float limit = float(vertical ? m_settings.buttonsHeightMax : m_settings.buttonsWidthMax);

    // The present lengths are the starting point, since a skin button without a picture keeps the
    // length it has.
    float firstLength = vertical ? first->partHeight() : first->partWidth();
    float secondLength = vertical ? second->partHeight() : second->partWidth();
    float thumbLength = vertical ? m_thumb->partHeight() : m_thumb->partWidth();
    if (drawn) {
        // The two buttons and the thumb share one length. With a limit of 315, a bar of 3000 gives
        // each 315, while a bar of 600 gives each 200, so the three just fill it.
        firstLength = length > 3 * limit ? limit : length / 3;
        secondLength = firstLength;
        thumbLength = firstLength;
    } else {
        // The skin thumb is as long as its normal picture; an arrow button as long as its normal
        // picture reports its size, within the limit. A missing picture leaves the length.
        const auto& thumbPicture = m_settings.picture(vertical ? SkinPicture::ScrollerVerticalUp
                                                               : SkinPicture::ScrollerHorizontalUp);
        if (thumbPicture && !thumbPicture->image().isNull())
            m_measuredThumbLength = float(Twips::fromPixels(vertical ? thumbPicture->pixelHeight()
                                                                     : thumbPicture->pixelWidth()));
        // The last measured length is used when the picture is missing or empty. Unlike the
        // buttons, the skin thumb is not held to the limit.
        thumbLength = m_measuredThumbLength;
        const auto reported = [&](SkinPicture which, float current) {
            const auto& picture = m_settings.picture(which);
            if (!picture) return current;
            const float size = float(vertical ? picture->Height() : picture->Width());
            // With a limit of 315, a picture reporting 400 gives 315 and one reporting 240 gives
            // 240.
            return size <= limit ? size : limit;
        };
        firstLength =
            reported(vertical ? SkinPicture::ButtonTopUp : SkinPicture::ButtonLeftUp, firstLength);
        secondLength = reported(vertical ? SkinPicture::ButtonBottomUp : SkinPicture::ButtonRightUp,
                                secondLength);
    }
    if (vertical) {
        // Each part spans the full thickness and keeps its old place for now, which may be wrong
        // for the new size until the placing steps have run.
        first->place(first->left(), first->top(), thickness, firstLength);
        second->place(second->left(), second->top(), thickness, secondLength);
        m_thumb->place(m_thumb->left(), m_thumb->top(), thickness, thumbLength);
    } else {
        first->place(first->left(), first->top(), firstLength, thickness);
        second->place(second->left(), second->top(), secondLength, thickness);
        m_thumb->place(m_thumb->left(), m_thumb->top(), thumbLength, thickness);
    }
}

void ScrollBar::placeButtons() {
    const float width = Width();
    const float height = Height();
    if (m_settings.vertical()) {
        ScrollBarPart& up = *m_arrows[ArrowUp];
        ScrollBarPart& down = *m_arrows[ArrowDown];
        // Visible buttons sit flush with the two ends: in a bar 3000 high a lower button of 315
        // starts at 2685. Otherwise they stand just outside, the upper one ending at 0 and the
        // lower one starting at the bar's height.
        if (m_settings.buttonsVisible) {
            up.place(0, 0, up.partWidth(), up.partHeight());
            down.place(0, height - down.partHeight(), down.partWidth(), down.partHeight());
        } else {
            // The halving is done on whole numbers, so a difference of 15 gives 7.
            const float left = float(roundToInt(width - up.partWidth()) / 2);
            up.place(left, -up.partHeight(), up.partWidth(), up.partHeight());
            down.place(left, height, down.partWidth(), down.partHeight());
        }
        return;
    }
    ScrollBarPart& left = *m_arrows[ArrowLeft];
    ScrollBarPart& right = *m_arrows[ArrowRight];
    if (m_settings.buttonsVisible) {
        left.place(0, 0, left.partWidth(), left.partHeight());
        right.place(width - right.partWidth(), 0, right.partWidth(), right.partHeight());
    } else {
        left.place(-left.partWidth(), (height - left.partHeight()) / 2, left.partWidth(),
                   left.partHeight());
        right.place(width, (height - right.partHeight()) / 2, right.partWidth(),
                    right.partHeight());
    }
}

// Moves the thumb to the place that belongs to the value. It relies on placeButtons having run, as
// the second button's place marks the end of the travel.
void ScrollBar::placeScroller() {
    const ScrollBarSettings& s = m_settings;
    if (s.vertical()) {
        const double start = s.buttonsVisible ? m_arrows[ArrowUp]->partHeight() : 0.0;
        // The end is the thumb's top at the highest value, so the thumb's own length is taken off.
        // With height 3000 and all parts 315 long the travel is 315 to 2370; without buttons it is
        // 0 to 2685.
        const double end = (s.buttonsVisible ? double(m_arrows[ArrowDown]->top()) : Height()) -
                           m_thumb->partHeight();
        const float top =
            float(ScrollRange::thumbPosition(s.value, s.minValue, s.maxValue, start, end));
        m_thumb->place(0, top, m_thumb->partWidth(), m_thumb->partHeight());
        return;
    }
    const double start = s.buttonsVisible ? m_arrows[ArrowLeft]->partWidth() : 0.0;
    const double end =
        (s.buttonsVisible ? double(m_arrows[ArrowRight]->left()) : Width()) - m_thumb->partWidth();
    const float left =
        float(ScrollRange::thumbPosition(s.value, s.minValue, s.maxValue, start, end));
    m_thumb->place(left, 0, m_thumb->partWidth(), m_thumb->partHeight());
}

// Gives the travel in whole twips from where the buttons really are. Buttons parked outside need
// no special case: an upper button of 315 at -315 gives a start of 0, and a lower one at 3000
// gives an end of 2685 for a thumb of 315.
std::pair<int32_t, int32_t> ScrollBar::dragTravel() const {
    if (m_settings.vertical()) {
        const ScrollBarPart& up = *m_arrows[ArrowUp];
        return {roundToInt(double(up.top()) + up.partHeight()),
                roundToInt(double(m_arrows[ArrowDown]->top()) - m_thumb->partHeight())};
    }
    const ScrollBarPart& left = *m_arrows[ArrowLeft];
    return {roundToInt(double(left.left()) + left.partWidth()),
            roundToInt(double(m_arrows[ArrowRight]->left()) - m_thumb->partWidth())};
}

// A square thumb does not count as narrow. The answer goes to the painter for the buttons as well
// as the thumb.
bool ScrollBar::thumbNarrow() const {
    return m_thumb->partWidth() < m_thumb->partHeight();
}

// ---- the looks ----

bool ScrollBar::paintPicture(ScrollBarPart& part, const std::optional<Picture>& picture) {
    // False means nothing was painted, either for want of a picture or because the canvas could
    // not paint it. The caller then picks another picture or clears the face.
    if (!picture) return false;
    ScrollBarCanvas canvas(part.face());
    if (!canvas.paintPicture(*picture)) return false;
    part.refresh();
    return true;
}

void ScrollBar::applyLook() {
    const ScrollBarSettings& s = m_settings;
    const bool enabled = s.enabled;
    const bool vertical = s.vertical();
    const Arrow first = vertical ? ArrowUp : ArrowLeft;
    const Arrow second = vertical ? ArrowDown : ArrowRight;
    // Only style 2 paints pictures here; every other style value gets the drawn look below.
    if (s.style == 2) {
        showButtons();
        // The return type is spelled out so that the setting is handed on by reference; a deduced
        // type would copy the picture.
        const auto source = [&](SkinPicture v, SkinPicture h) -> const std::optional<Picture>& {
            return s.picture(vertical ? v : h);
        };
        if (enabled) {
            // These copies are what drawThumbFace uses later, so a new thumb picture shows on
            // hover or press only after a layout has refreshed them.
            m_currentBack = source(SkinPicture::BackVertical, SkinPicture::BackHorizontal);
            m_currentScroller =
                source(SkinPicture::ScrollerVerticalUp, SkinPicture::ScrollerHorizontalUp);
            m_currentScrollerDown =
                source(SkinPicture::ScrollerVerticalDown, SkinPicture::ScrollerHorizontalDown);
            m_currentScrollerHover =
                source(SkinPicture::ScrollerVerticalHover, SkinPicture::ScrollerHorizontalHover);
        } else {
            // The pressed and hover pictures are left as they were: a disabled widget receives no
            // mouse input, so they are not called for until an enabled layout sets them again.
            m_currentBack =
                source(SkinPicture::BackVerticalDisabled, SkinPicture::BackHorizontalDisabled);
            m_currentScroller = source(SkinPicture::ScrollerVerticalDisabled,
                                       SkinPicture::ScrollerHorizontalDisabled);
        }
        for (Arrow arrow : {first, second}) {
            const ArrowPictures& pictures = kArrowPictures[arrow];
            // A button without a usable picture is cleared, so the face of an earlier style or
            // state does not stay on it.
            if (!paintPicture(*m_arrows[arrow],
                              s.picture(enabled ? pictures.normal : pictures.disabled)))
                m_arrows[arrow]->clearPicture();
        }
        if (!paintPicture(*m_track, m_currentBack)) m_track->clearPicture();
        if (!paintPicture(*m_thumb, m_currentScroller)) m_thumb->clearPicture();
        return;
    }
    // The drawn looks show the orientation's two buttons; when ButtonsVisible is false the layout
    // puts them outside the bar.
    m_thumb->setVisible(true);
    setArrowsVisible(vertical, !vertical);
    const int32_t back = enabled ? s.barBackColor : s.disabledBackColor;
    drawTrack(back, ColourKit::lighten(back, 170),
              enabled ? s.barBorderColor : s.disabledBorderColor);
    // When disabled, track, buttons and thumb share one back colour, and one border colour also
    // serves for arrows and grip.
    const int32_t buttons = enabled ? s.buttonsBackColor : s.disabledBackColor;
    for (Arrow arrow : {first, second})
        drawArrowButton(arrow, buttons, ColourKit::lighten(buttons, 170),
                        enabled ? s.buttonsArrowColor : s.disabledBorderColor,
                        enabled ? s.buttonsBorderColor : s.disabledBorderColor);
    const int32_t thumb = enabled ? s.scrollerBackColor : s.disabledBackColor;
    drawScroller(thumb, ColourKit::lighten(thumb, 170),
                 enabled ? s.scrollerBorderColor : s.disabledBorderColor,
                 enabled ? s.scrollerGripColor : s.disabledBorderColor);
}

void ScrollBar::drawArrowButton(Arrow arrow, int32_t startColour, int32_t endColour,
                                int32_t arrowColour, int32_t borderColour) {
    // The mask keeps the index within the four buttons.
    ScrollBarPart& part = *m_arrows[size_t(arrow) & 3];
    ScrollBarPainter::drawButton(part.face(), m_settings, thumbNarrow(), startColour, endColour,
                                 arrow, arrowColour, borderColour);
    part.refresh();
}

void ScrollBar::drawScroller(int32_t startColour, int32_t endColour, int32_t borderColour,
                             int32_t gripperColour) {
    ScrollBarPainter::drawScroller(m_thumb->face(), m_settings, thumbNarrow(), startColour,
                                   endColour, borderColour, gripperColour);
    m_thumb->refresh();
}

void ScrollBar::drawTrack(int32_t startColour, int32_t endColour, int32_t borderColour) {
    ScrollBarPainter::drawTrack(m_track->face(), m_settings, startColour, endColour, borderColour);
    m_track->refresh();
}

std::pair<int32_t, int32_t> ScrollBar::faceGradient(int32_t style, int32_t back, Face face) {
    // The drawn styles shade a face from its back colour: lighter under the pointer; when held,
    // the flat style turns the gradient round and the raised style darkens it evenly.
    switch (face) {
    case Face::Hover:
        return {ColourKit::lighten(back, 70), ColourKit::lighten(back, 180)};
    case Face::Pressed:
        // Style 0 swaps the two ends of the normal gradient; otherwise both ends get the same
        // darker colour, which gives an even face.
        if (style == 0) return {ColourKit::lighten(back, 170), back};
        return {ColourKit::lighten(back, -20), ColourKit::lighten(back, -20)};
    case Face::Normal:
        break;
    }
    // The same pair applyLook uses, so a button or thumb that the pointer leaves looks as it did
    // after the layout.
    return {back, ColourKit::lighten(back, 170)};
}

void ScrollBar::drawArrowFace(Arrow arrow, Face face, bool atPress) {
    const ScrollBarSettings& s = m_settings;
    const bool drawn = s.style == 0 || s.style == 1;
    if (drawn) {
        const auto [start, end] = faceGradient(s.style, s.buttonsBackColor, face);
        drawArrowButton(arrow, start, end, s.buttonsArrowColor, s.buttonsBorderColor);
        return;
    }
    // A press paints pictures only in the skin style; a move or release in every other style.
    if (atPress && s.style != 2) return;
    ScrollBarPart& part = *m_arrows[arrow];
    const ArrowPictures& pictures = kArrowPictures[arrow];
    const auto& normal = s.picture(pictures.normal);
    switch (face) {
    case Face::Normal:
        if (!paintPicture(part, normal)) part.clearPicture();
        break;
    case Face::Hover:
        // The hover picture is tried first, then the normal one; the face is cleared only when
        // both fail.
        if (!paintPicture(part, s.picture(pictures.hover)) && !paintPicture(part, normal))
            part.clearPicture();
        break;
    case Face::Pressed:
        // With neither picture the held button keeps the face it has.
        if (!paintPicture(part, s.picture(pictures.pressed))) paintPicture(part, normal);
        break;
    }
}

void ScrollBar::drawThumbFace(Face face, bool atPress) {
    const ScrollBarSettings& s = m_settings;
    const bool drawn = s.style == 0 || s.style == 1;
    if (drawn) {
        const auto [start, end] = faceGradient(s.style, s.scrollerBackColor, face);
        drawScroller(start, end, s.scrollerBorderColor, s.scrollerGripColor);
        return;
    }
    if (atPress && s.style != 2) return;
    const std::optional<Picture>& own = face == Face::Hover     ? m_currentScrollerHover
                                        : face == Face::Pressed ? m_currentScrollerDown
                                                                : m_currentScroller;
    // A failed hover or pressed picture falls through to the normal one. The normal face skips
    // this line so that its picture is not tried twice. Unlike a button, a pressed thumb with no
    // picture at all is cleared.
    if (face != Face::Normal && paintPicture(*m_thumb, own)) return;
    if (!paintPicture(*m_thumb, m_currentScroller)) m_thumb->clearPicture();
}

// ---- events ----

void ScrollBar::raiseChange() {
    // The handler is copied before the call, so it stays alive while it runs even if it replaces
    // itself or destroys the bar.
    const auto handler = m_scrollEvents.Change;
    if (handler) handler();
}

void ScrollBar::raiseScroll() {
    // Copied for the same reason as in raiseChange; nothing of the bar is used after the call.
    const auto handler = m_scrollEvents.Scroll;
    if (handler) handler();
}

// ---- arrow buttons and track ----

int64_t ScrollBar::arrowStep(Arrow arrow) const {
    // The step is widened to 64 bits before it may be negated. A small change of 10 gives -10 for
    // up and left and 10 for down and right.
    const int64_t step = m_settings.smallChange;
    return arrow == ArrowUp || arrow == ArrowLeft ? -step : step;
}

void ScrollBar::onArrowPressed(Arrow arrow) {
    // The repeat starts before the face is drawn, so a release can never find it not yet
    // started; drawing runs no events, so nothing comes between the two.
    m_repeat[arrow]->setEnabled(true);
    m_arrowHeld[arrow] = true;
    drawArrowFace(arrow, Face::Pressed, true);
}

void ScrollBar::onArrowMoved(Arrow arrow, float x, float y, bool pointerOver) {
    // A held button keeps its pressed face while the pointer moves, and a move outside the button
    // changes nothing.
    if (m_arrowHeld[arrow] || !pointerOver) return;
    const ScrollBarPart& part = *m_arrows[arrow];
    // On a button 315 twips wide the hover face shows for x strictly between 60 and 255. In the
    // band along the edge the normal face returns, which clears the hover before the pointer has
    // left.
    const bool inner = x > kHoverBand && x < part.partWidth() - kHoverBand && y > kHoverBand &&
                       y < part.partHeight() - kHoverBand;
    drawArrowFace(arrow, inner ? Face::Hover : Face::Normal, false);
}

void ScrollBar::onArrowReleased(Arrow arrow, bool pointerOver) {
    m_arrowHeld[arrow] = false;
    // The timer is stopped along with the flag, so no tick steps the value after the release.
    m_repeat[arrow]->setEnabled(false);
    drawArrowFace(arrow, pointerOver ? Face::Hover : Face::Normal, false);
}

void ScrollBar::onArrowClicked(Arrow arrow) {
    // The press itself does not step, it only starts the repeat; the single step of a short click
    // is made here. The step raises Change, so the bar may be gone before the flag is cleared.
    QPointer<ScrollBar> alive(this);
    stepValue(arrowStep(arrow));
    if (alive) m_arrowHeld[arrow] = false;
}

void ScrollBar::onRepeatTimer(Arrow arrow) {
    // A tick belongs to a held button; one that finds none stops its timer.
    if (!m_arrowHeld[arrow]) {
        m_repeat[arrow]->setEnabled(false);
        return;
    }
    // This stays the last statement, as the Change handler may destroy the bar.
    stepValue(arrowStep(arrow));
}

void ScrollBar::onTrackPressed(float x, float y) {
    const int64_t page = m_settings.largeChange;
    // Comparing with the thumb's near edge is enough, because presses on the thumb itself go to
    // onThumbPressed. With a large change of 100, a press beyond that edge adds 100 and one before
    // it takes 100 away.
    const bool after = m_settings.vertical() ? y > m_thumb->top() : x > m_thumb->left();
    stepValue(after ? page : -page);
}

// ---- the thumb ----

void ScrollBar::onThumbPressed(float x, float y) {
    // The drag starts before the pressed face is drawn, so the release that follows always ends
    // it. Positions stay in twips throughout.
    const bool vertical = m_settings.vertical();
    const float along = vertical ? y : x;
    // How far into the thumb it was grabbed. The drag uses it to keep the same point of the thumb
    // under the pointer.
    m_grabOffset = roundToInt(along);
    m_lastDragPosition =
        roundToInt(double(vertical ? m_thumb->top() : m_thumb->left()) + double(along));
    m_dragging = true;
    // Stays false for a press without a move, so that a plain click on the thumb raises no Change
    // on release.
    m_thumbMoved = false;
    drawThumbFace(Face::Pressed, true);
}

void ScrollBar::onThumbMoved(float x, float y, bool pointerOver) {
    const bool vertical = m_settings.vertical();
    if (m_dragging) {
        const auto [start, end] = dragTravel();
        // The pointer is measured from the thumb, which moves during the drag, so the thumb's
        // place is added back. A thumb at 1000 with the pointer 150 into it gives 1150 in the
        // track.
        const double pointer =
            double(vertical ? m_thumb->top() : m_thumb->left()) + double(vertical ? y : x);
        const int32_t position = ScrollRange::dragPosition(pointer, m_grabOffset, start, end);
        // Moves that leave the thumb in place, such as those across the bar, raise no Scroll.
        if (position == m_lastDragPosition) return;
        if (vertical)
            m_thumb->setTop(float(position));
        else
            m_thumb->setLeft(float(position));
        const double placed = vertical ? m_thumb->top() : m_thumb->left();
        // The value is written directly. setValue would put the thumb back on the exact place of
        // the value, against the pointer, and raise Change on every move. When no value comes back
        // the old one stays.
        if (const auto value =
                ScrollRange::valueAt(placed, start, end, m_settings.minValue, m_settings.maxValue))
            m_settings.value = *value;
        // The drag's state is brought up to date before Scroll is raised, as the handler may read
        // the bar or destroy it.
        m_lastDragPosition = position;
        m_thumbMoved = true;
        raiseScroll();
        return;
    }
    if (!pointerOver) return;
    const bool inner = x > kHoverBand && x < m_thumb->partWidth() - kHoverBand && y > kHoverBand &&
                       y < m_thumb->partHeight() - kHoverBand;
    drawThumbFace(inner ? Face::Hover : Face::Normal, false);
}

void ScrollBar::onThumbReleased(bool pointerOver) {
    m_dragging = false;
    drawThumbFace(pointerOver ? Face::Hover : Face::Normal, false);
    // A drag raises Scroll for its moves and Change once, here at its end. It is the last step
    // because the handler may destroy the bar.
    if (m_thumbMoved) raiseChange();
}

// ---- mouse input of the parts ----

ScrollBar::Arrow ScrollBar::arrowOf(const ScrollBarPart& part) const {
    switch (part.role()) {
    case ScrollBarPart::Role::Down:
        return ArrowDown;
    case ScrollBarPart::Role::Left:
        return ArrowLeft;
    case ScrollBarPart::Role::Right:
        return ArrowRight;
    default:
        // Also the answer for the track and the thumb, so callers must sort those two out first.
        return ArrowUp;
    }
}

void ScrollBar::partPressed(ScrollBarPart& part, QPointF position) {
    const float x = float(Twips::fromPixels(position.x()));
    const float y = float(Twips::fromPixels(position.y()));
    switch (part.role()) {
    case ScrollBarPart::Role::Track:
        // The track's place is added to give a point in the bar, in the same measure as the
        // thumb's place it is compared with.
        onTrackPressed(x + part.left(), y + part.top());
        break;
    case ScrollBarPart::Role::Thumb: {
        // The pointer in the track's twips, less the thumb's unrounded place: the drag works in
        // one unit whatever pixel the thumb was drawn on.
        const QPointF inTrack = part.pos() + position;
        onThumbPressed(float(Twips::fromPixels(inTrack.x())) - part.left(),
                       float(Twips::fromPixels(inTrack.y())) - part.top());
        break;
    }
    default:
        onArrowPressed(arrowOf(part));
        break;
    }
}

void ScrollBar::partMoved(ScrollBarPart& part, QPointF position, bool pointerOver) {
    // The track has no hover face and no drag, so moves over it are ignored.
    if (part.role() == ScrollBarPart::Role::Track) return;
    if (part.role() == ScrollBarPart::Role::Thumb) {
        // The same conversion as in partPressed. The grab offset and the pointer must be measured
        // alike, or the thumb would jump at the first move.
        const QPointF inTrack = part.pos() + position;
        onThumbMoved(float(Twips::fromPixels(inTrack.x())) - part.left(),
                     float(Twips::fromPixels(inTrack.y())) - part.top(), pointerOver);
        return;
    }
    onArrowMoved(arrowOf(part), float(Twips::fromPixels(position.x())),
                 float(Twips::fromPixels(position.y())), pointerOver);
}

void ScrollBar::partReleased(ScrollBarPart& part, QPointF, bool pointerOver) {
    // A track press did its work at once, so its release has nothing to end.
    if (part.role() == ScrollBarPart::Role::Track) return;
    if (part.role() == ScrollBarPart::Role::Thumb) {
        onThumbReleased(pointerOver);
        return;
    }
    onArrowReleased(arrowOf(part), pointerOver);
}

void ScrollBar::partClicked(ScrollBarPart& part) {
    // The track acts on the press and the thumb on press, move and release, so a click has a
    // meaning for the buttons only.
    if (part.role() == ScrollBarPart::Role::Track || part.role() == ScrollBarPart::Role::Thumb)
        return;
    onArrowClicked(arrowOf(part));
}

void ScrollBar::partDoubleClicked(ScrollBarPart&) {
    // A double click on any part counts as one on the whole bar.
    raiseDblClick();
}

void ScrollBar::partLostInput(ScrollBarPart& part) {
    // A hidden or disabled part receives no release: what it held ends here, without events.
    if (part.role() == ScrollBarPart::Role::Thumb) {
        // The value reached by the last move stays, but the Change that a release would raise is
        // not sent.
        m_dragging = false;
        return;
    }
    if (part.role() == ScrollBarPart::Role::Track) return;
    const Arrow arrow = arrowOf(part);
    m_arrowHeld[arrow] = false;
    // Without this the timer would run on until its next tick found the button no longer held.
    m_repeat[arrow]->setEnabled(false);
}

} // namespace korvane
