#pragma once

#include "toolkit/DrawingSurface.h"
#include "toolkit/MouseCursor.h"
#include "toolkit/WindowFrame.h"
#include "toolkit/WindowStateOwner.h"

#include <QMargins>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace korvane {

// The base of every window: a top-level widget with the members every window shares. Left, Top,
// Width and Height are the frame's, in twips; ScaleWidth and ScaleHeight the client area's. The
// window keeps a persistent image (back colour, Picture, PaintPicture drawings) that it shows
// and that Point reads. The window's event procedures are virtual members for windows to
// override.
class Form : public QWidget {
    Q_OBJECT
  public:
    explicit Form(QWidget* parent = nullptr);

    float Left() const;
    void setLeft(float twips);
    float Top() const;
    void setTop(float twips);
    float Width() const;
    bool setWidth(float twips);
    float Height() const;
    bool setHeight(float twips);
    void Move(float left, float top, float width, float height);
    // Width and Height at once: the client area is the outer size less one reading of the frame,
    // also where the window manager's frame becomes known as the window is sized.
    bool resizeOuter(float width, float height);
    float ScaleWidth() const;
    float ScaleHeight() const;
    // The window's outer rectangle on the screen, in pixels: where it stands in the normal state,
    // or the maximised window as the window manager shows it.
    QRect outerGeometry() const { return m_place.outer(); }
    // The border and title bar around the client area in the normal state, in pixels: a resize
    // of the outer size keeps them, also while the window is maximised.
    QSize sizedFrame() const;

    // The caption as it was written; the window's title is what a title bar can show of it.
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    const Picture& picture() const { return m_surface.picture(); }
    void setPicture(const Picture& picture);
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }
    int16_t BorderStyle() const { return m_borderStyle; }
    // 0 to 5 with the style's usual title-bar buttons, or with the buttons given.
    bool setBorderStyle(int16_t style);
    bool setBorderStyle(int16_t style, const WindowFrame::Buttons& buttons);
    // 0 normal, 1 minimized, 2 maximized. A minimised window returns to the state it had
    // before, normal or maximised.
    int16_t WindowState() const;
    bool setWindowState(int16_t state);
    // The window manager has carried out every change of state and place asked of the window,
    // as far as the program has heard: what the desktop does from then on is the desktop's.
    bool showsAsAsked() const { return m_place.showsAsAsked(); }

    // Holds back from the window system a return to the normal state asked for during its life:
    // it reaches the window system when the last hold ends (or when the hidden window is shown),
    // unless another state was asked for meanwhile. A page build holds it: a maximised page after
    // a maximised page stays maximised throughout.
    class StateHold {
      public:
        explicit StateHold(Form& window);
        ~StateHold() { release(); }
        StateHold(const StateHold&) = delete;
        StateHold& operator=(const StateHold&) = delete;
        // Ends the hold early; the state asked for last is applied when this was the last hold.
        void release();

      private:
        Form* m_window;
    };

    // Puts the client area's top-left corner at a point of the screen, whatever frame the window
    // has.
    void moveClientArea(QPoint topLeft);
    // Puts the frame's top-left corner at a point of the screen; a frame the window manager draws
    // later keeps it there.
    void moveOuterCorner(QPoint topLeft);
    bool Visible() const { return isVisible(); }
    // A hidden window is shown in the state asked for last, never minimised: it comes back on the
    // screen, also when it was hidden while minimised.
    void setVisible(bool visible) override;
    void setVisibleValue(bool visible) { visible ? Show() : Hide(); }
    bool AlwaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    void setAlwaysOnTop(bool on);
    // Whole-window opacity, 0 (invisible) to 255 (opaque).
    int Opacity() const;
    bool setOpacity(int alpha);
    // The window's shape; an empty region removes it.
    void setRegion(const QRegion& region);
    // The window's shape is cut from its drawing without the pixels of the key colour, again
    // whenever the window changes its size, until another region is given.
    void keepKeyColourShape(int32_t keyColour) { m_shapeKey = keyColour; }
    const Picture& Icon() const { return m_icon; }
    void setIcon(const Picture& icon);

    int16_t MousePointer() const { return int16_t(m_cursor.MousePointer()); }
    bool setMousePointer(int16_t pointer) { return m_cursor.setMousePointer(pointer, *this); }
    const Picture& MouseIcon() const { return m_cursor.MouseIcon(); }
    bool setMouseIcon(const Picture& icon) { return m_cursor.setMouseIcon(icon, *this); }
    bool loadMouseIcon(const QString& path) { return m_cursor.loadMouseIcon(path, *this); }

    // Loads the window (Form_Load runs once), then shows it.
    void Show();
    void Hide() { hide(); }
    // Runs Form_Load the first time only.
    void Load();
    bool isLoaded() const { return m_loaded; }
    // Asks Form_Unload, then closes the window; false when the window cancelled.
    bool Unload();

    // Drawing on the persistent image, in twips.
    void Cls();
    // Covers the window's image with copies of the picture at its own size from the top-left
    // corner, as PaintPicture at every multiple of its size would.
    bool tilePicture(const Picture& picture);
    bool PaintPicture(const Picture& picture, float x, float y, float width = 0, float height = 0,
                      float sourceX = 0, float sourceY = 0, float sourceWidth = 0,
                      float sourceHeight = 0);
    // What is drawn at (x, y) as 0x00BBGGRR; -1 outside.
    int32_t Point(float x, float y) const;
    const QImage& image() const { return surface().image(); }

    // Lets the user drag the window by its client area (from a mouse-down handler).
    bool startWindowDrag();

    // The event procedures. Button and Shift as ControlEvents numbers them, X and Y in twips.
    // Public so that helpers (the notification-area icon) and tests can raise them.
    virtual void Form_Load() {}
    virtual void Form_Unload(int& Cancel) {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int Button, int Shift, float X, float Y) {}
    virtual void Form_MouseMove(int Button, int Shift, float X, float Y) {}
    virtual void Form_MouseUp(int Button, int Shift, float X, float Y) {}
    virtual void Form_Resize() {}

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // Sizes the window to an outer size: the client area is the outer size less the frame the
    // window has in the normal state.
    void resizeFrame(int frameWidth, int frameHeight);
    QSize frameSize() const;

    // The state and place of the window, as asked and as the window system shows them.
    WindowStateOwner m_place{*this};

    // The surface follows the widget's size, also while the widget is hidden and receives no
    // resize events.
    DrawingSurface& surface() const;

    QString m_caption;
    mutable DrawingSurface m_surface;
    MouseCursor m_cursor;
    Picture m_icon;
    int32_t m_backColor = int32_t(0x8000000F);
    bool m_autoRedraw = false;
    int16_t m_borderStyle = 2;
    std::optional<int32_t> m_shapeKey;
    bool m_loaded = false;
};

} // namespace korvane
