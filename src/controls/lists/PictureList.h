#pragma once

#include "graphics/Picture.h"
#include "toolkit/Control.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

namespace korvane {

class PropertyBag;
class ScrollBar;

// An owner-drawn list: each row holds a 32 x 32 icon, a bold caption and a second line beneath
// it; even rows take the stripe colour and the selected row the selection colour. Rows are
// numbered from 1 (0 for none) and drawn 37.5 pixels apart; the list scrolls by whole rows
// through the project's scroll bar and the mouse wheel. The left button and the Home, End and
// arrow keys select.
class PictureList : public Control {
    Q_OBJECT
  public:
    // Pixels between the tops of two rows, and the height of a row's fill band.
    static constexpr double kRowPitch = 37.5;
    static constexpr int kBandHeight = 40;
    // The width of the scroll bar along the right edge, in pixels.
    static constexpr int kBarWidth = 22;

    explicit PictureList(QWidget* parent = nullptr);
    ~PictureList() override;

    int32_t Color2 = 0;

    int32_t ListCount() const { return int32_t(m_items.size()); }
    int32_t ListIndex() const { return m_listIndex; }
    // Stored unchecked: a value outside 1..ListCount highlights no row. Every write redraws and
    // raises ListIndexChange.
    void setListIndex(int32_t index);
    int32_t SecBackColor() const { return m_secBackColor; }
    void setSecBackColor(int32_t colour);
    int32_t SelectBackColor() const { return m_selectBackColor; }
    void setSelectBackColor(int32_t colour);
    int32_t SelectForeColor() const { return m_selectForeColor; }
    void setSelectForeColor(int32_t colour);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);
    QString ItemKey(int32_t index) const;
    bool setItemKey(int32_t index, const QString& key);
    QString Caption(int32_t index) const;
    bool setCaption(int32_t index, const QString& caption);

    // Appends a row; the picture file is a path ("" for none).
    void AddItem(const QString& caption, const QString& text, const QString& key,
                 const QString& pictureFile);
    void Clear();
    // Shows the scroll bar and gives it the range exactly when the rows do not fit.
    void gotbar();
    // Repaints the surface.
    void Refresh() { update(); }
    // One full redraw of the surface.
    void redraw();

    // The scroll position (rows scrolled past the top) and its maximum.
    int32_t scrollPosition() const { return m_scrollPos; }
    void setScrollPosition(int32_t position);
    int32_t scrollMaximum() const { return m_scrollMax; }
    int32_t VisibleRows() const { return m_visibleRows; }
    ScrollBar& scrollBar() const { return *m_bar; }
    const QImage& surface() const { return m_surface; }
    // The top of a row's place k (0 for the first visible row), rounded half to even.
    static int rowTop(int64_t place);
    // The item drawn under a height of the surface (whether or not it exists).
    int64_t itemAt(double y) const;

    // While a left press sets the selection, and whether the last press was on a row.
    bool isInPress() const { return m_inPress; }
    bool lastPressHitRow() const { return m_pressHitRow; }

    std::function<void(int32_t Index)> ItemClick;
    std::function<void()> ListIndexChange;

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    struct Item {
        QString caption;
        QString text;
        QString key;
        QString pictureFile;
        Picture picture;
    };
    // The pixels of an item's icon, or a null image for none.
    virtual QImage iconOf(const Item& item, int32_t number, bool selected) const;
    void appendItem(Item item);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Scrolls by the desktop's lines per wheel notch, a line being a row; a finer wheel's
    // partial turns add up until they make a row.
    void wheelEvent(QWheelEvent* event) override;
    void fontChanged() override { redraw(); }

    std::vector<Item> m_items;

  private:
    void updateRange();
    void drawItem(QPainter& painter, int32_t number);
    int textRight() const { return qMax(0, width() - kBarWidth); }

    ScrollBar* m_bar;
    QImage m_surface;
    int32_t m_listIndex = 0;
    int32_t m_scrollPos = 0;
    int32_t m_scrollMax = 0;
    int32_t m_visibleRows = 0;
    int m_wheelTurn = 0;
    int m_lastButton = 0;
    bool m_inPress = false;
    bool m_pressHitRow = false;
    int32_t m_secBackColor = 0xFEDCB6;
    int32_t m_selectBackColor = 0xFF0000;
    int32_t m_selectForeColor = 0xFFFFFF;
    int32_t m_backColor = int32_t(0x80000005);
    int32_t m_foreColor = 0;
};

} // namespace korvane
