#pragma once

#include "graphics/Picture.h"
#include "toolkit/Control.h"

#include <QImage>
#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace korvane {

class Label;
class PropertyBag;

// A button made of three pictures: one while the pointer is away, one while it is over the
// button and one while a mouse button is held on it, each stretched to the button's size. The
// button's visible and clickable shape is the shown picture without its pixels of the mask
// colour; a caption is centred on it. The pointer's coming and going is learnt by polling the
// cursor while it is near: the first move over the button starts the poll, which shows the hover
// or pressed picture while the cursor stays inside the button's rectangle, and on the first tick
// outside shows the away picture, stops and raises MouseLeave once.
class ThreePictureButton : public Control {
    Q_OBJECT
  public:
    struct Events {
        std::function<void()> MouseLeave;
    };
    // The poll runs this often; finer ticks only cost time, the eye sees no difference.
    static constexpr int kPollIntervalMs = 10;

    explicit ThreePictureButton(QWidget* parent = nullptr);
    ~ThreePictureButton() override;

    bool ShowPicture() const { return m_showPicture; }
    void setShowPicture(bool on);
    const Picture& PictureOnMouseLeave() const { return m_leavePicture; }
    void setPictureOnMouseLeave(const Picture& picture);
    const Picture& PictureOnMouseMove() const { return m_movePicture; }
    void setPictureOnMouseMove(const Picture& picture);
    const Picture& PictureOnMouseDown() const { return m_downPicture; }
    void setPictureOnMouseDown(const Picture& picture);
    int32_t MaskColor() const { return m_maskColor; }
    void setMaskColor(int32_t colour);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    QString Caption() const;
    void setCaption(const QString& caption);
    int32_t ForeColor() const;
    void setForeColor(int32_t colour);
    bool Enable() const { return isEnabled(); }
    void setEnable(bool on) { setEnabled(on); }

    // A new instance: the defaults of a freshly placed button.
    void initProperties();
    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    Events& buttonEvents() { return m_buttonEvents; }
    const PropertyTable& propertyTable() const override;

    // Where the cursor is on the screen; tests hand in a fake one.
    void setCursorSource(std::function<QPoint()> source) { m_cursor = std::move(source); }
    // One tick of the poll, public so that tests drive it.
    void onMousePosTimer();
    bool pollRunning() const { return m_poll.isActive(); }
    bool pressed() const { return m_pressed; }
    // The stretched picture the shape is cut from, and the one painted (null when none).
    const QImage& maskImage() const { return m_maskImage; }
    const QImage& backgroundImage() const { return m_background; }
    // The visible and clickable shape; empty when the button has no shape picture.
    const QRegion& shape() const { return m_shape; }
    Label& captionLabel() const { return *m_caption; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void fontChanged() override;

  private:
    // Whether a picture has pixels to show (none, an empty one and a metafile have not).
    static bool hasImage(const Picture& picture);
    QImage stretched(const Picture& picture) const;
    void applyMask(const QImage& stretchedPicture);
    void showPictureNow(const Picture& picture);
    void centreCaption();
    void rebuildShape();
    bool overCaption(QPoint local) const;

    Picture m_leavePicture;
    Picture m_movePicture;
    Picture m_downPicture;
    bool m_showPicture = true;
    bool m_pressed = false;
    int32_t m_maskColor = 0;
    int32_t m_backColor = 0xFFFFFF;
    // Which picture the poll showed last, so a tick that changes nothing draws nothing.
    const Picture* m_polledShown = nullptr;

    Label* m_caption = nullptr;
    QTimer m_poll;
    std::function<QPoint()> m_cursor;
    Events m_buttonEvents;
    QImage m_maskImage;
    QImage m_background;
    QRegion m_shape;
};

} // namespace korvane
