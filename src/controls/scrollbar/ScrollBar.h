#pragma once

#include "controls/scrollbar/ScrollBarEvents.h"
#include "controls/scrollbar/ScrollBarPart.h"
#include "controls/scrollbar/ScrollBarSettings.h"
#include "toolkit/Control.h"
#include "toolkit/Timer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace korvane {

class PropertyBag;

// The project's scroll bar: a track with two arrow buttons and a thumb, vertical or horizontal,
// drawn in gradient or flat faces or from skin pictures. It keeps a whole-number Value within
// [MinValue, MaxValue]: the arrow buttons step it by SmallChange once per click and again at
// every repeat tick while held, a press on the track pages it by LargeChange towards the press,
// and dragging the thumb sets it from the thumb's place, with Scroll on every step and Change at
// the release. Sizes and mouse positions are twips; the parts paint in pixels on images of their
// own, so no drawing depends on the parts' measure and none runs the event loop.
class ScrollBar : public Control, private ScrollBarPart::Listener {
    Q_OBJECT
  public:
    // The arrow buttons, numbered as their figures point.
    enum Arrow : int32_t { ArrowUp = 0, ArrowDown = 1, ArrowLeft = 2, ArrowRight = 3 };

    explicit ScrollBar(QWidget* parent = nullptr);
    ~ScrollBar() override;

    // A newly placed bar: the defaults, and its first layout takes the orientation from its
    // proportions and makes it 315 twips thick.
    void initProperties();
    // A stored bar: every setting from the bag, a Value outside the range pulled into it, the
    // window enabled only when Enabled and not Locked, the repeat interval from ScrollInterval,
    // then one layout. False when a stored value did not convert (that key read as its default).
    bool readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    int32_t Value() const { return m_settings.value; }
    // Clamps to the range, places the thumb and raises Change, also for an unchanged value.
    void setValue(int32_t value);
    int32_t MinValue() const { return m_settings.minValue; }
    void setMinValue(int32_t value);
    int32_t MaxValue() const { return m_settings.maxValue; }
    // A maximum not above the minimum is ignored.
    void setMaxValue(int32_t value);
    int32_t SmallChange() const { return m_settings.smallChange; }
    // 1 to 32767; anything else shows "Invalid property value" and stores 1.
    void setSmallChange(int32_t value);
    int32_t LargeChange() const { return m_settings.largeChange; }
    void setLargeChange(int32_t value);
    int32_t Orientation() const { return m_settings.orientation; }
    // A new orientation swaps the bar's width and height.
    void setOrientation(int32_t value);
    int32_t Style() const { return m_settings.style; }
    void setStyle(int32_t value);
    bool Enabled() const { return m_settings.enabled; }
    void setEnabledValue(bool value);
    bool Locked() const { return m_settings.locked; }
    void setLocked(bool value) { m_settings.locked = value; }
    bool ButtonsVisible() const { return m_settings.buttonsVisible; }
    void setButtonsVisible(bool value);
    int16_t ScrollInterval() const { return m_settings.scrollInterval; }
    // Up to 10000 ms; a larger value is ignored. Running repeat timers keep their interval.
    void setScrollInterval(int16_t value);

    // Colours, figure and frame styles and size limits: each set lays the bar out again, except
    // ScrollerHeightMax, which nothing reads.
    int32_t setting(int32_t ScrollBarSettings::*field) const { return m_settings.*field; }
    void setSetting(int32_t ScrollBarSettings::*field, int32_t value);

    const std::optional<Picture>& skinPicture(SkinPicture which) const {
        return m_settings.picture(which);
    }
    void setSkinPicture(SkinPicture which, std::optional<Picture> picture);

    const ScrollBarSettings& settings() const { return m_settings; }
    ScrollBarEvents& scrollEvents() { return m_scrollEvents; }

    // Geometry in twips; a change of size lays the bar out again.
    void setLeft(float twips) { Control::setLeft(twips); }
    void setTop(float twips) { Control::setTop(twips); }
    bool setWidth(float twips);
    bool setHeight(float twips);
    void Move(float left, std::optional<float> top = {}, std::optional<float> width = {},
              std::optional<float> height = {});

    // The layout: sizes the parts for the bar's size, orientation, look and limits, repaints the
    // whole bar in its enabled or disabled look, puts the arrow buttons at the ends (or just
    // outside the bar when they are not visible) and places the thumb.
    void layOut();

    // The painters of the drawn looks, on one part each.
    void drawArrowButton(Arrow arrow, int32_t startColour, int32_t endColour, int32_t arrowColour,
                         int32_t borderColour);
    void drawScroller(int32_t startColour, int32_t endColour, int32_t borderColour,
                      int32_t gripperColour);
    void drawTrack(int32_t startColour, int32_t endColour, int32_t borderColour);

    // Handlers of the parts' mouse input, positions in twips in the part's own coordinates;
    // pointerOver tells whether the window under the pointer is that part. Public so that tests
    // can drive exact positions.
    void onArrowPressed(Arrow arrow);
    void onArrowMoved(Arrow arrow, float x, float y, bool pointerOver);
    void onArrowReleased(Arrow arrow, bool pointerOver);
    void onArrowClicked(Arrow arrow);
    void onRepeatTimer(Arrow arrow);
    void onTrackPressed(float x, float y);
    void onThumbPressed(float x, float y);
    void onThumbMoved(float x, float y, bool pointerOver);
    void onThumbReleased(bool pointerOver);

    ScrollBarPart& track() const { return *m_track; }
    ScrollBarPart& thumb() const { return *m_thumb; }
    ScrollBarPart& arrowButton(Arrow arrow) const { return *m_arrows[size_t(arrow)]; }
    Timer& repeatTimer(Arrow arrow) { return *m_repeat[size_t(arrow)]; }
    bool isArrowHeld(Arrow arrow) const { return m_arrowHeld[size_t(arrow)]; }
    bool isDragging() const { return m_dragging; }

    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    enum class Face { Normal, Hover, Pressed };

    void partPressed(ScrollBarPart& part, QPointF position) override;
    void partMoved(ScrollBarPart& part, QPointF position, bool pointerOver) override;
    void partReleased(ScrollBarPart& part, QPointF position, bool pointerOver) override;
    void partClicked(ScrollBarPart& part) override;
    void partDoubleClicked(ScrollBarPart& part) override;
    void partLostInput(ScrollBarPart& part) override;

    // Sets Value through the clamp for a sum formed without overflow.
    void stepValue(int64_t delta);
    void raiseChange();
    void raiseScroll();
    void layOutIfResized();
    void detectOrientation();
    void showButtons();
    void setArrowsVisible(bool vertical, bool horizontal);
    void placeScroller();
    void applyLook();
    void sizeParts();
    void placeButtons();
    // The start and end colours of a drawn face's gradient.
    static std::pair<int32_t, int32_t> faceGradient(int32_t style, int32_t back, Face face);
    void drawArrowFace(Arrow arrow, Face face, bool atPress);
    void drawThumbFace(Face face, bool atPress);
    bool paintPicture(ScrollBarPart& part, const std::optional<Picture>& picture);
    bool thumbNarrow() const;
    int64_t arrowStep(Arrow arrow) const;
    Arrow arrowOf(const ScrollBarPart& part) const;
    // Where the thumb may go along the bar, as the drag rounds it.
    std::pair<int32_t, int32_t> dragTravel() const;
    void showMessage(const QString& text);

    ScrollBarSettings m_settings;
    ScrollBarEvents m_scrollEvents;
    ScrollBarPart* m_track;
    ScrollBarPart* m_thumb;
    std::array<ScrollBarPart*, 4> m_arrows;
    std::array<Timer*, 4> m_repeat;

    // The thumb's skin pictures of the current look.
    std::optional<Picture> m_currentBack;
    std::optional<Picture> m_currentScroller;
    std::optional<Picture> m_currentScrollerDown;
    std::optional<Picture> m_currentScrollerHover;
    // The length a skin thumb takes from its normal picture; it stays when no picture measures.
    float m_measuredThumbLength = 315;

    bool m_autoOrient = false;
    bool m_inLayout = false;
    QSizeF m_laidOutSize{-1, -1};
    std::array<bool, 4> m_arrowHeld{};
    bool m_dragging = false;
    bool m_thumbMoved = false;
    int32_t m_grabOffset = 0;
    int32_t m_lastDragPosition = 0;
};

} // namespace korvane
