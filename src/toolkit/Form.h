#pragma once

#include "toolkit/DrawingSurface.h"
#include "toolkit/MouseCursor.h"
#include "toolkit/WindowFrame.h"

#include <QRegion>
#include <QWidget>

#include <cstdint>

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
    // 0 normal, 1 minimized, 2 maximized.
    int16_t WindowState() const;
    bool setWindowState(int16_t state);
    bool Visible() const { return isVisible(); }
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

  private:
    void resizeFrame(int frameWidth, int frameHeight);
    void keepFixedSize();
    QSize m_sizeBeforeMaximized; // the size a fixed window comes back to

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
