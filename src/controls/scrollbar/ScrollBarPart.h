#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

namespace korvane {

// One part of the scroll bar (track, thumb or an arrow button): a child window with a persistent
// image that its painters draw on and that every repaint shows. Its place and size are twips in
// the bar's coordinates, kept unrounded (the thumb may sit at a fraction of a twip); the widget
// takes the nearest pixels. Mouse input goes to the listener with positions in the part's pixels.
// The second press of a double click is reported as the double click alone, and its release
// makes no click.
class ScrollBarPart : public QWidget {
    Q_OBJECT
  public:
    enum class Role { Track, Thumb, Up, Down, Left, Right };

    class Listener {
      public:
        virtual void partPressed(ScrollBarPart& part, QPointF position) = 0;
        virtual void partMoved(ScrollBarPart& part, QPointF position, bool pointerOver) = 0;
        virtual void partReleased(ScrollBarPart& part, QPointF position, bool pointerOver) = 0;
        virtual void partClicked(ScrollBarPart& part) = 0;
        virtual void partDoubleClicked(ScrollBarPart& part) = 0;
        // The part was hidden or disabled: a press it holds gets no release.
        virtual void partLostInput(ScrollBarPart& part) = 0;

      protected:
        ~Listener() = default;
    };

    ScrollBarPart(Role role, Listener& listener, QWidget* parent);

    Role role() const { return m_role; }
    // The listener is being destroyed: the part reports nothing more, also not the hiding that
    // the listener's own destruction brings.
    void forgetListener() { m_listener = nullptr; }

    float left() const { return m_left; }
    float top() const { return m_top; }
    float partWidth() const { return m_width; }
    float partHeight() const { return m_height; }
    void setLeft(float twips) { place(twips, m_top, m_width, m_height); }
    void setTop(float twips) { place(m_left, twips, m_width, m_height); }
    void setPartWidth(float twips) { place(m_left, m_top, twips, m_height); }
    void setPartHeight(float twips) { place(m_left, m_top, m_width, twips); }
    void place(float left, float top, float width, float height);

    // The persistent image, sized to the part's pixels. Drawing on it shows after refresh().
    QImage& face() { return m_face; }
    const QImage& face() const { return m_face; }
    void refresh() { update(); }
    // An empty picture: the image becomes the back colour.
    void clearPicture();
    void setBackColour(const QColor& colour) { m_back = colour; }

    // Whether the window under a point of this part (in its pixels) is this part itself, and
    // not a sibling or another window lying over it.
    bool isUnderPoint(QPointF position) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void fitFace();

    Role m_role;
    Listener* m_listener;
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    QImage m_face;
    QColor m_back;
    bool m_pressIsDoubleClick = false;
};

} // namespace korvane
