#pragma once

#include "toolkit/Control.h"
#include "toolkit/Timer.h"

#include <functional>

namespace korvane {

class PropertyBag;

// The gallery's vertical scroll bar, 16 pixels wide: an up arrow, a down arrow, a track and a
// thumb showing Value within 0 to Max. Arrows light under the pointer and darken while held, a
// held arrow repeats, the thumb can be dragged, and the arrow keys and the wheel step it. Every
// set of Value raises Change. Positions are pixels of the bar.
class GalleryScrollBar : public Control {
    Q_OBJECT
  public:
    enum class Mode { Idle, UpHover, UpPressed, DownHover, DownPressed, Dragging };
    static constexpr int kWidth = 16;
    static constexpr int kArrow = 24;
    static constexpr int kShortestThumb = 30;
    static constexpr double kStep = 50;
    static constexpr int kRepeatMs = 10;
    // The held arrow repeats once the delay counter, raised by 50 a tick, reaches this.
    static constexpr int kRepeatAfter = 1000;

    explicit GalleryScrollBar(QWidget* parent = nullptr);

    double Max() const { return m_max; }
    // Below 1 becomes 1; a Value above the new Max is brought down to it first.
    void setMax(double max);
    double Value() const { return m_value; }
    // Held within 0 to Max; raises Change even when the value stays.
    void setValue(double value);

    std::function<void()> onChange;

    // The thumb of a bar of the given height. A Max below 1 (as a stored setting may hold)
    // counts as 1, so no setting divides by nothing.
    static int thumbLength(int height, double max);
    static int thumbTop(int height, double value, double max);

    Mode mode() const { return m_mode; }
    // The mouse, as the bar's own handlers see it: left tells whether exactly the left button
    // is held.
    void press(int x, int y, bool left);
    void move(int x, int y, bool left, bool overBar);
    void release(int x, int y, bool overBar);
    // The repeat timer's handler.
    void onRepeatTick();
    const Timer& repeatTimer() const { return m_repeat; }

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    double m_max = 100;
    double m_value = 0;
    Mode m_mode = Mode::Idle;
    double m_dragOffset = 0;
    int m_repeatDelay = 0;
    Timer m_repeat;
};

} // namespace korvane
