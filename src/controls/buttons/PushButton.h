#pragma once

#include "controls/buttons/PushButtonLayout.h"
#include "graphics/Picture.h"
#include "toolkit/Control.h"
#include "toolkit/WindowMessageFilter.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>

class QShortcut;

namespace korvane {

class PropertyBag;

// The page push button: a caption and an optional picture on one of twelve drawn faces
// (ButtonStyle 0 to 11), shown normal, hot under the pointer and pressed, with focus rectangle,
// default look, access key, and a check-box mode in which a click toggles Value. It learns that
// the pointer came over it through its own window message filter (mouse move after the window's
// own handling) and raises MouseEnter once per entry and MouseLeave when the pointer goes.
// Mouse positions of its events are client pixels.
class PushButton : public Control {
    Q_OBJECT
  public:
    struct Events {
        std::function<void()> MouseEnter;
        std::function<void()> MouseLeave;
        std::function<void(int KeyCode, int Shift)> KeyDown;
        std::function<void(int KeyCode, int Shift)> KeyUp;
    };

    explicit PushButton(QWidget* parent = nullptr);
    ~PushButton() override;

    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t ButtonStyle() const { return m_buttonStyle; }
    void setButtonStyle(int32_t style);
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int32_t CaptionAlign() const { return m_captionAlign; }
    void setCaptionAlign(int32_t align);
    bool CheckBoxMode() const { return m_checkBoxMode; }
    void setCheckBoxMode(bool on);
    bool Value() const { return m_value; }
    void setValue(bool on);
    bool ButtonEnabled() const { return m_enabled; }
    void setButtonEnabled(bool on);
    void setButtonFont(const StdFont& font);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);
    int32_t MaskColor() const { return m_maskColor; }
    void setMaskColor(int32_t colour);
    const Picture& ButtonPicture() const { return m_picture; }
    void setButtonPicture(const Picture& picture);
    int32_t PictureAlign() const { return m_pictureAlign; }
    void setPictureAlign(int32_t align);
    bool ShowFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool on);
    bool UseMaskColor() const { return m_useMaskColor; }
    void setUseMaskColor(bool on);
    void setDisplayAsDefault(bool on);

    // The face state: 0 normal, 1 hot, 2 pressed.
    int buttonState() const { return m_buttonState; }
    bool mouseOver() const { return m_mouseOver; }
    std::optional<QChar> accessKey() const { return m_accessKey; }
    // The face as the window shows it, drawn now if a change made it stale.
    const QImage& face();

    // A new instance: the defaults, captioned with the name the container gives it.
    void initProperties(const QString& displayName);
    // An instance from stored settings; in run mode the pointer tracking starts.
    void readProperties(const PropertyBag& bag, bool userMode = true);
    void writeProperties(PropertyBag& bag) const;
    // The container passes the button's access key (Alt and the letter).
    void accessKeyPressed(int keyCode);

    Events& buttonEvents() { return m_buttonEvents; }
    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void fontChanged() override { redraw(); }
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void applyStyleDefaults();
    // Marks the face stale and asks for a paint: a batch of changes costs one drawing, made at
    // the next paint or when the face is read.
    void redraw();
    void drawFace();
    // The caption as the button's font shows it: read again in its character set's code page.
    QString shownCaption() const;
    PushButtonLayout captionLayout(const QImage& picture) const;
    void drawCaptionAndPicture(class ButtonCanvas& canvas, const PushButtonLayout& layout,
                               const QImage& picture, std::optional<int32_t> captionColour);
    void setRegion();
    void updateAccessKey();
    void resizeHandling();
    void onFilteredMessage(WindowMessageFilterCall& call);
    void mouseDownHandling(int button, int shift, float x, float y);
    void raiseOwn(const std::function<void()>& handler);

    Events m_buttonEvents;
    WindowMessageFilter m_filter{QStringLiteral("PushButton")};
    bool m_trackingAvailable = false;
    Picture m_picture;
    int32_t m_buttonStyle = 0;
    int m_buttonState = 0;
    bool m_mouseDown = false;
    bool m_mouseOver = false;
    bool m_hasFocus = false;
    bool m_displayAsDefault = false;
    bool m_checkBoxMode = false;
    bool m_value = false;
    bool m_showFocusRect = false;
    bool m_enabled = true;
    QString m_caption;
    QRect m_captionRect;
    int32_t m_captionAlign = 1;
    int32_t m_pictureAlign = 1;
    int32_t m_backColor = 0;
    int32_t m_foreColor = 0;
    bool m_useMaskColor = false;
    int32_t m_maskColor = 0xE0E0E0;
    bool m_spaceDown = false;
    int m_lastButton = 0;
    int m_lastShift = 0;
    float m_lastX = 0;
    float m_lastY = 0;
    bool m_userMode = true;
    std::optional<QChar> m_accessKey;
    QShortcut* m_shortcut = nullptr;
    QImage m_face;
    bool m_faceStale = true;
};

} // namespace korvane
