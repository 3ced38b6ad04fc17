#pragma once

#include "controls/pictures/AlphaPictureLook.h"
#include "controls/pictures/MousePassThrough.h"
#include "controls/pictures/PictureGeometry.h"
#include "toolkit/Control.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvane {

class AlphaPictureHub;
class DecodedPicture;
class Label;
class PropertyBag;
class RasterImage;

// A picture with alpha on a page: scaled, turned, mirrored, greyed, lightened, faded, with a drop
// shadow, a colour key, colour inversion and a caption. It paints with alpha over what lies
// below and answers the mouse only inside its hit area: presses and moves over transparent
// pixels are passed on to the widget below. The hover (one MouseEnter, one MouseExit) is shared
// with the other pictures of the same container.
class AlphaPicture : public Control {
    Q_OBJECT
  public:
    struct Events {
        std::function<void()> MouseEnter;
        std::function<void()> MouseExit;
        std::function<void(int32_t opacity)> FadeTerminated;
    };

    explicit AlphaPicture(QWidget* parent = nullptr);
    ~AlphaPicture() override;

    Events& pictureEvents() { return m_pictureEvents; }
    // Whether the picture is shown in an editing host rather than on a running page; an editing
    // host shows a checkerboard where there is no image.
    void setDesignMode(bool on) { m_designMode = on; }

    // Loading. A size argument below 1 becomes the control's side (depth 32) and is written back.
    // A missing, short or undecodable file returns false; a file that reached the decoder and
    // failed leaves the control empty.
    bool LoadImage_FromFile(const QString& fileName, int32_t* iconWidth = nullptr,
                            int32_t* iconHeight = nullptr, int32_t* iconDepth = nullptr);
    bool LoadImage_FromArray(QByteArray bytes, int32_t* iconWidth = nullptr,
                             int32_t* iconHeight = nullptr, int32_t* iconDepth = nullptr);
    // As LoadImage_FromArray(bytes) for bytes whose picture was decoded already (decoded is
    // DecodedPicture::decode of the same bytes): takes its pixels instead of decoding again.
    bool LoadImage_FromDecoded(const QByteArray& bytes, const DecodedPicture& decoded);
    bool LoadImage_FromOrignalBytes();
    // A picture object; with KeepOriginalFormat its pixels are kept as a BMP file image. No
    // picture, or one that does not convert, leaves the control empty.
    bool LoadImage_FromStdPicture(const Picture& picture);
    // New pixels of the current size (32-bit, top row first unless bottomUp), taken as they are:
    // mirror, key and inversion are not applied again. False for an empty control.
    bool SetImageBytes(const QByteArray& bytes, bool isBgr, bool bottomUp);
    void ClearImage();
    // Centres the caption and repaints.
    void Refresh();
    // 0 for no image; the kept format, else 10 (PNG).
    int32_t ImageType() const;
    // Straight or premultiplied 32-bit pixels, top row first; false for no image.
    bool GetImageBytes(QByteArray& bytes, int32_t& scanWidth, bool asFileFormat) const;

    QSize GetImageScales(int32_t method, QSize desired, bool asRotatedImage) const;
    void OffsetImage(bool setOffsets, int32_t& x, int32_t& y, int32_t& shadowX, int32_t& shadowY);
    void OffsetShadow(int32_t x, int32_t y);
    void FadeInOut(int32_t finalOpacity, int32_t stepPercent, int32_t delayMs);
    bool isMouseOver() const;
    // The button of the most recent release (1 left, 2 right, 4 middle), which Click reports.
    int32_t clickButton() const { return m_buttonState >> 4; }
    // The hover was handed to another control (or ended): raises MouseExit once.
    void releaseMouseCapture();

    // Properties (their names are those of late binding).
    int32_t Opacity() const { return m_opacity; }
    void setOpacity(int32_t value);
    int32_t Rotation() const { return m_rotation; }
    void setRotation(int32_t degrees);
    bool RotateEnabled() const { return m_rotateEnabled; }
    void setRotateEnabled(bool on);
    int32_t ScaleMethod() const { return m_scaleMethod; }
    void setScaleMethod(int32_t method);
    int32_t Mirror() const { return m_mirror; }
    bool setMirror(int32_t mirror);
    int32_t grayScale() const { return m_grayCode + 1; }
    bool setGrayScale(int32_t value);
    float IntensityOffset() const { return m_intensity; }
    bool setIntensityOffset(float value);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }
    bool StretchQuality() const { return m_stretchQuality; }
    void setStretchQuality(bool on);
    bool KeepOriginalFormat() const { return m_keepOriginal; }
    void setKeepOriginalFormat(bool on) { m_keepOriginal = on; }
    bool InversedImage() const { return m_inversed; }
    void setInversedImage(bool on);
    int32_t HitTest() const { return m_hitTest; }
    bool setHitTest(int32_t style);
    int32_t MaskColor() const { return m_maskColor; }
    void setMaskColor(int32_t colour);
    int32_t MaskUsed() const { return m_maskApplied ? m_maskSource : 0; }
    bool setMaskUsed(int32_t source);
    bool ShadowEnabled() const { return m_shadowEnabled; }
    void setShadowEnabled(bool on);
    int32_t ShadowColor() const { return m_shadowColor; }
    void setShadowColor(int32_t colour);
    int32_t ShadowOffsetX() const { return m_shadowX; }
    void setShadowOffsetX(int32_t x);
    int32_t ShadowOffsetY() const { return m_shadowY; }
    void setShadowOffsetY(int32_t y);
    int32_t ShadowDepth() const { return m_shadowDepth; }
    bool setShadowDepth(int32_t depth);
    int32_t ShadowOpacity() const { return m_shadowOpacity; }
    bool setShadowOpacity(int32_t opacity);
    // The page's look of the element under the mouse (1 lighter and pressed, 5 three pictures),
    // kept for the page's handlers; the picture itself does not read it.
    int32_t ImageMode() const { return m_imageMode; }
    void setImageMode(int32_t mode) { m_imageMode = mode; }
    QString Caption() const;
    void setCaption(const QString& caption);
    int32_t ForeColor() const;
    void setForeColor(int32_t colour);

    // Stored settings under their bag keys.
    void writeProperties(PropertyBag& bag) const;
    void readProperties(const PropertyBag& bag);

    const PropertyTable& propertyTable() const override;

    // For tests and the page: the layout, the hit area and the drawn frame.
    const PictureGeometry::Layout& layoutState() const { return m_layout; }
    bool hitContains(QPoint local) const;
    // How often the picture as drawn was composed: once per look asked for, however many
    // settings changed before.
    int framesComposed() const { return m_framesComposed; }
    // Composes the looks of the pictures given that changed since they were last composed, side
    // by side on the shared threads: a page shows its pictures together, and each look is work
    // of its own. Drawing them afterwards composes nothing more.
    static void composeLooks(const std::vector<AlphaPicture*>& pictures);
    // The hover's area: the hit area and the caption, whose mouse events are the picture's own.
    bool hoverContains(QPoint local) const;
    QImage grabPicture();
    // The exit poll's and the fade's ticks, public so that tests can drive them.
    void onExitPollTimer();
    void onFadeTimer();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void fontChanged() override;

  private:
    AlphaPictureHub& hub();
    bool finishLoad(bool decoded);
    void applyImageEffects();
    // Mirror, colour key and inversion of freshly loaded pixels.
    void applyPixelEffects();
    // The picture's own size: its pixels', or a metafile's frame size.
    QSize sourceSize() const;
    // Draws a metafile again at the size the layout shows it at, when its pixels differ.
    void drawMetafileAtShownSize();
    void applyMirror(int32_t target);
    void revertMask();
    int32_t keyColourInPixels() const;
    void relayout();
    // Composes the picture as drawn (through the engine), its hit area and its shadow; the
    // second only when the look is out of date.
    AlphaPictureLook::Recipe lookRecipe() const;
    void takeLook(AlphaPictureLook look) const;
    void ensureFrame() const;
    // Stores a changed value and runs the rebuild it needs; false when nothing changed.
    template <class T> bool change(T& field, T value, void (AlphaPicture::*then)());
    void redraw();
    void centreCaption();
    void stopFade();
    void stopExitPoll();
    void hoverTest(QPoint local);
    void resolveSize(int32_t* width, int32_t* height, int32_t* depth) const;

    std::unique_ptr<RasterImage> m_image;
    MousePassThrough m_passThrough;
    std::shared_ptr<AlphaPictureHub> m_hub;
    Label* m_caption = nullptr;
    Events m_pictureEvents;
    bool m_designMode = false;

    int32_t m_opacity = 100;
    int32_t m_rotation = 0;
    bool m_rotateEnabled = false;
    int32_t m_scaleMethod = 0;
    int32_t m_mirror = 0;
    int32_t m_grayCode = -1;
    float m_intensity = 0;
    bool m_autoSize = true;
    bool m_autoRedraw = false;
    bool m_stretchQuality = true;
    bool m_keepOriginal = false;
    bool m_inversed = false;
    int32_t m_hitTest = 0;
    int32_t m_maskColor = int32_t(0x8000000F);
    bool m_maskApplied = false;
    int32_t m_maskKey = 0;
    int32_t m_maskSource = 0;
    bool m_shadowEnabled = false;
    int32_t m_shadowColor = 0x404040;
    int32_t m_shadowX = 2;
    int32_t m_shadowY = 2;
    int32_t m_shadowDepth = 2;
    int32_t m_shadowOpacity = 50;
    int32_t m_imageMode = 0;

    PictureGeometry::Layout m_layout;
    QSize m_customSize;
    QPoint m_imageOffset;
    bool m_resizing = false;
    QSize m_laidOutSize{-1, -1}; // the control's size at the last layout
    // Composed from the settings above when first needed after a change.
    mutable bool m_frameStale = true;
    mutable AlphaPictureLook m_look; // drawn at offset 0, control-sized
    mutable int m_framesComposed = 0;

    QTimer m_exitPoll;
    QTimer m_fadeTimer;
    QPoint m_hoverOrigin; // the control's screen position when the hover began
    int32_t m_fadeStep = 0;
    int32_t m_fadeTarget = 0;
    int16_t m_buttonState = 0;
};

} // namespace korvane
