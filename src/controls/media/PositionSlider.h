#pragma once

#include "controls/media/PositionSliderEvents.h"
#include "graphics/Picture.h"
#include "toolkit/Control.h"

#include <QImage>
#include <QRect>

#include <cstdint>

namespace korvane {

class PropertyBag;

// A whole-number Value between Min and Max shown as a thumb on a rail, horizontal or vertical;
// the user drags the thumb or presses the rail, and a shared tip shows the value as minutes and
// seconds while dragging. Positions inside are pixels. The players' owners use it as a seek bar
// in whole seconds.
class PositionSlider : public Control {
    Q_OBJECT
  public:
    static constexpr int32_t kRailPicture = 99;
    static constexpr int32_t kButtonFace = int32_t(0x8000000F);

    explicit PositionSlider(QWidget* parent = nullptr);
    ~PositionSlider() override;

    PositionSliderEvents& sliderEvents() { return m_events; }

    bool sliderEnabled() const { return m_enabled; }
    void setSliderEnabled(bool on) { m_enabled = on; }
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t Max() const { return m_max; }
    void setMax(int32_t value);
    int32_t Min() const { return m_min; }
    // Refused (invalid property value) unless the new minimum lies below Max; otherwise the
    // value moves to the new minimum with every effect of that assignment.
    bool setMin(int32_t value);
    int32_t Value() const { return m_value; }
    // Refused (invalid property value) outside Min..Max. Assigning the value last reported
    // costs nothing: no drawing, no event.
    bool setValue(int32_t value);
    int32_t Orientation() const { return m_orientation; }
    void setOrientation(int32_t orientation);
    int32_t RailStyle() const { return m_railStyle; }
    void setRailStyle(int32_t style);
    const Picture& SliderImage() const { return m_thumbPicture; }
    void setSliderImage(const Picture& picture);
    const Picture& RailImage() const { return m_railPicture; }
    void setRailImage(const Picture& picture);
    bool ShowValueTip() const { return m_showValueTip; }
    void setShowValueTip(bool on) { m_showValueTip = on; }

    bool isDragging() const { return m_dragging; }
    double thumbLeft() const { return m_thumbLeft; }
    double thumbTop() const { return m_thumbTop; }
    QSize thumbSize() const;
    // left, top, right, bottom.
    QRect railRect() const { return m_railRect; }
    int travel() const;
    // The drawn control, as the window shows it.
    const QImage& surface() const { return m_surface; }

    // The mouse, in pixels of the control: button 1 left, 2 right, 4 middle.
    void press(int button, int16_t shift, int x, int y);
    void move(int x, int y);
    void release(int button, int16_t shift, int x, int y);

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool horizontal() const { return m_orientation == 0; }
    bool hasRailPicture() const;
    QSize railPictureSize() const;
    void layout();
    void drawSlider();
    void thumbToStart();
    void thumbToValue(int32_t value);
    int32_t valueFromThumb();
    void showTip();

    PositionSliderEvents m_events;
    QImage m_surface;
    Picture m_thumbPicture;
    Picture m_railPicture;
    bool m_dragging = false;
    double m_grabX = 0;
    double m_grabY = 0;
    QRect m_railRect;
    double m_thumbLeft = 0;
    double m_thumbTop = 0;
    int32_t m_valueRange = 10;
    int32_t m_lastValue = 0;
    bool m_enabled = true;
    int32_t m_backColor = kButtonFace;
    int32_t m_orientation = 1;
    int32_t m_railStyle = 0;
    bool m_showValueTip = true;
    int32_t m_min = 0;
    int32_t m_max = 10;
    int32_t m_value = 0;
    bool m_inLayout = false;
};

} // namespace korvane
