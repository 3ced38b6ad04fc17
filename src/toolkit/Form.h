#pragma once

#include "toolkit/DrawingSurface.h"
#include "toolkit/MouseCursor.h"
#include "toolkit/WindowFrame.h"
#include "toolkit/WindowStateFollower.h"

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
    float ScaleWidth() const;
    float ScaleHeight() const;
    // The border and title bar around the client area, in pixels, of the geometry a resize
    // changes: the window's own, or the normal geometry it returns to while it is maximised. A
    // resize of the outer size keeps them.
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
    // Puts the frame's top-left corner at a point of the screen, through the client area and the
    // frame the window system reports now: a window manager told of a frame corner before it has
    // drawn a new frame would put the frame where the client area stood.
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
    void changeEvent(QEvent* event) override;

  private:
    void resizeFrame(int frameWidth, int frameHeight);
    void moveFrame(QPoint topLeft);
    // While the normal geometry is kept aside, a move changes only where the window returns to
    // (the client area's top-left there), and only when it is about to return: true when the
    // move was taken so.
    bool placedAside(QPoint clientTopLeft);
    void keepFixedSize();
    void applyWindowState(int16_t state);
    // While the window is shown maximised, resizes change the size it returns to in the normal
    // state, not the window on the screen: the window manager holds a maximised window at the
    // screen's size, and a resize that it does not honour leaves the window drawing only the
    // part it asked for. It is not moved, unless it is about to return to the normal state. A
    // hidden window is sized and moved at once, maximised or not: the window system learns the
    // geometry it returns to when the window is mapped.
    bool keepsNormalGeometryAside() const;
    // The window is to return to the normal state while the screen still shows it maximised (a
    // held normal state, or a return the window manager has yet to make): the page is measured
    // and placed in the geometry the window returns to.
    bool returningToNormal() const;
    // The normal geometry with what was asked for meanwhile.
    QRect normalGeometry() const;
    // The client area and the outer frame as the program measures them: the window's own, or
    // the normal geometry it is returning to.
    QRect clientGeometry() const;
    QRect outerGeometry() const;
    // The client area and the outer frame that a resize changes: the window's own, or the
    // normal geometry while it is kept aside.
    QRect sizedClientGeometry() const;
    QRect sizedOuterGeometry() const;
    // The frame around the window in the normal state; none from the moment the window asks
    // for none, though the window manager takes the old one away only later.
    QMargins normalMargins() const;
    bool asksForNoFrame() const { return windowFlags().testFlag(Qt::FramelessWindowHint); }
    void noteNormalGeometry(const QRect& client);
    // Notes the geometry the program has just given the window itself, in the state `before`
    // it was given: a hidden window is mapped at it, so it is where the window returns to from
    // a maximised state it is shown in. The toolkit takes any new geometry for a return to the
    // normal state: a hidden window keeps the maximised state it had.
    void noteGivenGeometry(Qt::WindowStates before);
    // The program or the title bar takes the window out of the maximised state: it comes back at
    // the size and place asked for while it was maximised, once the window manager has returned
    // it.
    void leaveMaximised();
    // Notes the window system showing the native window maximised or not, and tells the
    // desktop's return of the window from the program's own.
    void followMaximisedOnScreen();
    // The window system has mapped the window the program showed: what it did to the native
    // window before, while the window was withdrawn, was no return of the shown window.
    void cameOnScreen();
    // The desktop has returned the window from the maximised state the program asked for: it
    // takes the size and place asked for meanwhile.
    void takeDesktopReturn();
    // The window system shows the native window maximised.
    bool showsMaximised() const;
    // Follows what the window system did to the native window's geometry.
    void followNativeGeometry();
    // Gives the window the normal geometry asked for while it was maximised.
    void placeInNormalGeometry();

    // Where the window stands in the normal state (its client area on the screen) and its frame
    // there, as the window system last placed it; and the place and size of the client area
    // asked for while the window was maximised, applied when it returns to the normal state.
    QRect m_normalGeometry;
    QMargins m_normalMargins;
    bool m_shownNormal = false;
    std::optional<QPoint> m_pendingNormalPlace;
    std::optional<QSize> m_pendingNormalSize;
    // The window has asked the window manager to return it from the maximised state and waits
    // for the window manager to have done so.
    bool m_restoringNormal = false;
    bool m_placementQueued = false;
    // Whose return from the maximised state the window system shows. The window manager's
    // reports of the state are read when they are handled, so a late one can show the window
    // normal between the program's return and its next maximise; the native window's
    // geometries come in the order the window manager gave them. The program's latest request,
    // its returns the native window has not yet shown, whether the native window last showed
    // maximised, and a return by the desktop that waits for the toolkit's report of the state.
    bool m_wantsMaximised = false;
    int m_ownReturnsUnseen = 0;
    bool m_shownMaximised = false;
    bool m_desktopReturned = false;
    bool m_awaitsScreen = false; // shown by the program, not yet mapped by the window system
    int m_stateHolds = 0;
    std::optional<int16_t> m_heldState;
    std::optional<Qt::WindowStates> m_stateWhenHidden;
    WindowStateFollower m_stateFollower{*this, [this] { followNativeGeometry(); },
                                        [this] { cameOnScreen(); }};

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
    bool m_loaded = false;
};

} // namespace korvane
