#pragma once

#include "graphics/Picture.h"
#include "toolkit/Control.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

namespace korvane {

class ButtonCanvas;
class PropertyBag;

// The button of the secondary windows: a caption on a drawn face in one of several styles
// (ButtonType), with colours from one of four schemes (1 system, 2 its own, 3 fixed grey,
// 4 the container's), an optional check-box mode, and hover detection by polling: once the
// pointer has come over the button a fast timer asks whether it is still there. Mouse and key
// arguments of its events are passed by reference; the button acts on them as the host's
// handler left them. Positions are client pixels.
class WindowButton : public Control {
    Q_OBJECT
  public:
    struct Events {
        std::function<void()> Click;
        std::function<void(int& Button, int& Shift, float& X, float& Y)> MouseDown;
        std::function<void(int& Button, int& Shift, float& X, float& Y)> MouseMove;
        std::function<void(int& Button, int& Shift, float& X, float& Y)> MouseUp;
        std::function<void(int& KeyAscii)> KeyPress;
        std::function<void(int& KeyCode, int& Shift)> KeyDown;
        std::function<void(int& KeyCode, int& Shift)> KeyUp;
        std::function<void()> MouseOver;
        std::function<void()> MouseOut;
    };

    // The colours one drawing uses, all plain 0x00BBGGRR.
    struct Palette {
        int32_t face = 0, light = 0, highlight = 0, shadow = 0, darkShadow = 0;
        int32_t text = 0, textOver = 0, mask = 0, gradientBase = 0;
        int32_t hoverFrame = 0, hoverFill = 0;
        bool operator==(const Palette&) const = default;
    };

    explicit WindowButton(QWidget* parent = nullptr);
    ~WindowButton() override;

    Events& buttonEvents() { return m_events; }

    int32_t ButtonType() const { return m_buttonType; }
    void setButtonType(int32_t type);
    int32_t ColorScheme() const { return m_colorScheme; }
    void setColorScheme(int32_t scheme);
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t BackOver() const { return m_backOverColor; }
    void setBackOver(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);
    int32_t ForeOver() const { return m_foreOverColor; }
    void setForeOver(int32_t colour);
    int32_t MaskColor() const { return m_maskColor; }
    void setMaskColor(int32_t colour);
    bool SoftBevel() const { return m_softBevel; }
    void setSoftBevel(bool on);
    bool ShowFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool on);
    bool ButtonEnabled() const { return m_enabled; }
    void setButtonEnabled(bool on);
    bool CheckBoxBehaviour() const { return m_checkBoxMode; }
    void setCheckBoxBehaviour(bool on);
    bool Value() const { return m_checkValue; }
    // Redraws; raises no Click.
    void setValue(bool on);
    int32_t PicturePosition() const { return m_picturePosition; }
    void setPicturePosition(int32_t position);
    int32_t SpecialEffect() const { return m_specialEffect; }
    void setSpecialEffect(int32_t effect);
    // The picture beside (or behind) the caption, and the one shown in its place while the
    // pointer is over the button, drawn at the first picture's size. Without the first picture
    // neither is drawn.
    const Picture& PictureNormal() const { return m_pictureNormal; }
    void setPictureNormal(const Picture& picture);
    const Picture& PictureOver() const { return m_pictureOver; }
    void setPictureOver(const Picture& picture);
    // Whether pixels of MaskColor in the pictures are left out.
    bool UseMaskColor() const { return m_useMaskColor; }
    void setUseMaskColor(bool on);
    // Whether the resting picture is drawn in grey.
    bool UseGreyscale() const { return m_useGreyscale; }
    void setUseGreyscale(bool on);
    // Whether the container shows this button as its default button (asked at every drawing).
    bool displayedAsDefault() const { return m_displayAsDefault; }
    void setDisplayedAsDefault(bool on);
    static QString Version() { return QStringLiteral("2.0.6"); }

    // Drawing off until Refresh, so a host can change many settings at once.
    void DisableRefresh() { m_drawEnabled = false; }
    void Refresh();

    // The colour rules of the faces.
    static int32_t shiftColour(int32_t colour, int amount, bool proportionalBlue, bool soft);
    // Each channel c becomes c * (255 - amount) / 255 + amount: towards white.
    static int32_t blendWithWhite(int32_t colour, int amount);
    static Palette paletteFor(int32_t scheme, int32_t back, int32_t fore, int32_t foreOver,
                              int32_t mask, int32_t containerBack, int32_t containerText, bool soft,
                              int32_t buttonType);
    const Palette& colours() const { return m_palette; }
    std::optional<QChar> accessKey() const;

    // Input as the window delivers it; public so hosts and tests can drive the button.
    void mouseDownAt(int button, int shift, float x, float y);
    void mouseMoveAt(int button, int shift, float x, float y);
    void mouseUpAt(int button, int shift, float x, float y);
    void clickNotification();
    void doubleClickNotification();
    void accessKeyPressed();
    void keyDownAt(int keyCode, int shift);
    void keyUpAt(int keyCode, int shift);
    void keyPressAt(int keyAscii);
    void onOverTimer();
    // Whether the pointer is over this button; tests replace the question.
    void setPointerTest(std::function<bool()> test) { m_pointerTest = std::move(test); }

    // The drawing state, for hosts and tests.
    int lastState() const { return m_lastState; }
    bool isOver() const { return m_isOver; }
    bool overTimerActive() const;
    int redrawCount() const { return m_redraws; }
    const QImage& face() const { return m_face; }
    QRect captionRect() const { return m_captionRect; }
    QRect pressedCaptionRect() const { return m_captionCalcRect; }
    QPoint picturePosition() const { return {m_pictureX, m_pictureY}; }
    QSize pictureSize() const { return {m_pictureWidth, m_pictureHeight}; }
    QRect focusRect() const { return m_focusRect; }

    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Paints the whole button in the state (0 up, 2 down). Unforced requests that change neither
    // state nor caption cost nothing; nothing is drawn before the button has a height or while
    // drawing is off.
    void redraw(int state, bool force);
    // Lays the caption (and the picture beside it) out in the button.
    void layoutCaption();

    // Draws width × height pixels of the picture image at (x, y) of the target: pixels of the
    // skip colour (-1: none) leave the target as it was; with a brush colour (-1: none) every
    // other pixel takes the brush, except, when darkOnly, pixels brighter than a channel sum of
    // 384; otherwise grey, a blend of two thirds picture and one third target, or the picture
    // pixel. Pixels the picture does not cover, or transparent ones, count as the mask colour.
    struct MaskedDrawing {
        int32_t maskColour = 0;
        int32_t skipColour = -1;
        int32_t brush = -1;
        bool darkOnly = false;
        bool greyscale = false;
        bool blend = false;
    };
    static void drawMaskedPicture(QImage& target, QPoint at, QSize size, const QImage& picture,
                                  const MaskedDrawing& how);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void setColours();
    void applyRegion();
    bool pointerIsOver() const;
    void drawFace(int state);
    void drawStyleFace(ButtonCanvas& canvas, int look);
    void drawGradientFace(ButtonCanvas& canvas, int look);
    void drawRoundedFace(ButtonCanvas& canvas, int look);
    void drawFlatFramedFace(ButtonCanvas& canvas, int look);
    void drawShadedFace(ButtonCanvas& canvas, int look);
    void drawFocus(ButtonCanvas& canvas);
    void drawCaption(ButtonCanvas& canvas, int mode);
    void drawCaptionText(ButtonCanvas& canvas, const QRect& at, int32_t colour);
    void drawCaptionEffect(ButtonCanvas& canvas, const QRect& at);
    void measurePicture();
    void drawPictures(ButtonCanvas& canvas, int mode);
    void drawPicture(ButtonCanvas& canvas, const Picture& picture, QPoint at,
                     const MaskedDrawing& how);
    void drawPictureEffect(ButtonCanvas& canvas, int offset, const Picture& picture);
    void captureBackdrop();
    void raiseClick();

    Events m_events;
    int32_t m_buttonType = 2;
    int32_t m_colorScheme = 1;
    int32_t m_picturePosition = 0;
    int32_t m_specialEffect = 0;
    int32_t m_backColor;
    int32_t m_backOverColor;
    int32_t m_foreColor;
    int32_t m_foreOverColor;
    int32_t m_maskColor = 0xC0C0C0;
    bool m_enabled = true;
    bool m_softBevel = false;
    bool m_showFocusRect = true;
    bool m_checkBoxMode = false;
    bool m_checkValue = false;
    bool m_hasFocus = false;
    bool m_drawEnabled = true;
    bool m_isOver = false;
    bool m_useMaskColor = true;
    bool m_useGreyscale = false;
    bool m_displayAsDefault = false;
    bool m_boldCaption = false;
    QString m_caption;
    QString m_lastCaption;
    int m_lastState = 0;
    int m_lastMouseButton = 0;
    int m_lastKeyCode = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    int m_pictureX = 0;
    int m_pictureY = 0;
    int m_redraws = 0;
    int m_captionState = 0;
    QRect m_focusRect;
    QRect m_captionRect;
    QRect m_captionCalcRect;
    Palette m_palette;
    QImage m_face;
    QImage m_backdrop;
    Picture m_pictureNormal;
    Picture m_pictureOver;
    QTimer* m_overTimer;
    std::function<bool()> m_pointerTest;
};

} // namespace korvane
