#pragma once

#include "controls/buttons/CandyFaces.h"
#include "controls/buttons/CandyShape.h"
#include "graphics/Picture.h"
#include "toolkit/Control.h"
#include "toolkit/WindowMessageFilter.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>

namespace korvane {

class PropertyBag;

// The glossy page button: a rounded face in one of eight styles (0 to 7) and five face states,
// an optional picture beside its caption, a checked look, six preset colour sets and a hover
// look. It learns that the pointer came and went through its own window message filter: a
// mouse move after the window's own handling enters it, the leave message leaves it, and every
// paint rebuilds its window shape. Mouse positions of its events are client pixels.
class CandyButton : public Control {
    Q_OBJECT
  public:
    struct Events {
        std::function<void()> MouseEnter;
        std::function<void()> MouseLeave;
    };

    explicit CandyButton(QWidget* parent = nullptr);
    ~CandyButton() override;

    bool DisplayHand() const { return m_displayHand; }
    void setDisplayHand(bool on) { m_displayHand = on; }
    bool ButtonEnabled() const { return m_enabled; }
    void setButtonEnabled(bool on);
    int32_t ColorScheme() const { return m_colorScheme; }
    void setColorScheme(int32_t scheme);
    int32_t BorderBrightness() const { return m_borderBrightness; }
    void setBorderBrightness(int32_t value);
    bool IconHighLite() const { return m_iconHighLite; }
    void setIconHighLite(bool on) { m_iconHighLite = on; }
    int32_t IconHighLiteColor() const { return m_iconHighLiteColor; }
    void setIconHighLiteColor(int32_t colour) { m_iconHighLiteColor = colour; }
    bool CaptionHighLite() const { return m_captionHighLite; }
    void setCaptionHighLite(bool on) { m_captionHighLite = on; }
    int32_t CaptionHighLiteColor() const { return m_captionHighLiteColor; }
    void setCaptionHighLiteColor(int32_t colour) { m_captionHighLiteColor = colour; }
    int32_t ColorBright() const { return m_colorBright; }
    void setColorBright(int32_t colour);
    int32_t ColorButtonDown() const { return m_colorButtonDown; }
    void setColorButtonDown(int32_t colour);
    int32_t ColorButtonUp() const { return m_colorButtonUp; }
    void setColorButtonUp(int32_t colour);
    int32_t ColorButtonHover() const { return m_colorButtonHover; }
    void setColorButtonHover(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);
    const Picture& ButtonPicture() const { return m_picture; }
    void setButtonPicture(const Picture& picture);
    bool Checked() const { return m_checked; }
    void setChecked(bool on);
    int32_t Style() const { return m_style; }
    void setStyle(int32_t style);
    int32_t PictureAlignment() const { return m_pictureAlignment; }
    void setPictureAlignment(int32_t alignment);
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // Percentage is held within 0 to 100 and the held value written back, as callers rely on.
    static int32_t BlendColors(int32_t colour1, int32_t colour2, int& percentage);
    static void GetRGB(int& red, int& green, int& blue, int32_t colour);
    // Draws the picture and caption of a face state over the face and shows the result.
    void DrawIconWCaption(int state);

    bool mouseOver() const { return m_mouseOver; }
    int cornerSize() const { return m_cornerSize; }
    // The face state last asked for, and the face as the window shows it, drawn now if a change
    // made it stale.
    int faceState() const { return m_faceState; }
    const QImage& face();

    // A new instance: the defaults of a design-time instance, captioned with its name.
    void initProperties(const QString& displayName, bool userMode = true);
    // An instance from stored settings; in run mode the hover tracking starts.
    void readProperties(const PropertyBag& bag, bool userMode = true);
    void writeProperties(PropertyBag& bag) const;

    Events& buttonEvents() { return m_buttonEvents; }
    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void fontChanged() override { redraw(CandyFaces::Normal); }
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // Marks the face stale in a state and asks for a paint: a batch of changes costs one
    // drawing, made at the next paint or when the face is read.
    void redraw(int state);
    void drawFace();
    void drawIconAndCaption(int state);
    void updateRegions();
    void setSchemeColour(int32_t& field, int32_t colour);
    void pressHandling(int button, int shift, float x, float y);
    void releaseHandling(int button, int shift, float x, float y);
    void onFilteredMessage(WindowMessageFilterCall& call);
    void raiseOwn(const std::function<void()>& handler);

    Events m_buttonEvents;
    WindowMessageFilter m_filter{QStringLiteral("CandyButton")};
    bool m_trackLeaveAvailable = false;
    bool m_leaveRequested = false;
    bool m_mouseOver = false;
    int32_t m_pictureAlignment = 0;
    int32_t m_style = 0;
    bool m_checked = false;
    bool m_hasFocus = false;
    QString m_caption;
    Picture m_picture;
    int32_t m_colorButtonHover = 0;
    int32_t m_colorButtonUp = 0;
    int32_t m_colorButtonDown = 0;
    int32_t m_colorBright = 0;
    int32_t m_foreColor = 0;
    bool m_displayHand = false;
    int m_cornerSize = 0;
    int32_t m_borderBrightness = 0;
    int32_t m_colorScheme = 0;
    bool m_iconHighLite = false;
    int32_t m_iconHighLiteColor = 0x00FF00;
    bool m_captionHighLite = false;
    int32_t m_captionHighLiteColor = 0x00FF00;
    bool m_enabled = false;
    bool m_ready = false;
    std::optional<CandyShape> m_inner;
    QRegion m_windowRegion;
    bool m_hasWindowRegion = false;
    int m_faceState = CandyFaces::Normal;
    QImage m_face;
    bool m_faceStale = false;
};

} // namespace korvane
