#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

class TitleBar;
struct TitleBarSkin;

// The frameless window that carries a drawn title bar directly above its owner (the main
// window), as wide as the owner. Dragging the band moves this window, and the owner follows so
// that it stays glued beneath it, until the drag has ended where the window manager that carried
// it out put the band. The window manager adds or takes away the owner's frame only some
// time after a page changes the border, so the bar is placed again whenever the owner moves, is
// resized or is shown anew, from where the owner really is at that moment. The bar's minimise
// button minimises the owner and hides this window, its close button closes the owner and then this
// window, and its maximise button maximises or restores the owner.
class TitleBarWindow : public QWidget {
    Q_OBJECT
  public:
    // Its height: 495 twips.
    static constexpr int kHeightTwips = 495;

    explicit TitleBarWindow(QWidget* owner);

    TitleBar& bar() const { return *m_bar; }
    // The caption and the picture at the left of the bar: the owner's title and the picture
    // file, when there is one and it loads.
    void load(const QString& iconPath);
    // Applies a skin file's settings to the bar through its checked setters; the frame colour
    // for the owner's outline when the skin gives one. A file that cannot be read changes
    // nothing.
    std::optional<int32_t> applySkinFile(const QString& path);
    void applySkin(const TitleBarSkin& skin);
    // Stands above the owner's outer rectangle, at its width.
    void placeAboveOwner();
    // The owner's outer rectangle as it is now: its client area when it has no frame (also while
    // the window manager has not yet taken an old frame away), else the client area with the
    // frame the window system reports now.
    QRect ownerOuterGeometry() const;

    // A bar shown again is mapped once the window manager has let go of it.
    void setVisible(bool visible) override;

  protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void followWithOwner();
    // The drag of the band has ended; the owner goes to stand directly under the bar, where the
    // window manager ends the drag.
    void dragEnded();
    void leadFromServer();
    void leadOwner(QPoint barPlace);
    void ownerChanged();
    void checkOwnerPlace();
    void placeAtWanted();

    QPointer<QWidget> m_owner;
    TitleBar* m_bar = nullptr;
    bool m_placing = false;
    bool m_dragging = false; // the band is held down and moved
    // The drag has ended, and the window manager may still make its last moves of the band.
    bool m_dropping = false;
    std::optional<QPoint> m_ledFrom; // the bar's place the owner was last sent under, this drag
    bool m_hiddenWithOwner = false;
    // The native window this window unmapped, which the window manager may still hold.
    WId m_unmapped = 0;
    // Where the owner was sent to follow this window since it was last placed: the owner's moves
    // to those places answer a drag of the bar and must not pull the bar back.
    std::vector<QPoint> m_followTargets;
    // Where this window was placed: the window system's answers to those places are no drag.
    std::vector<QPoint> m_placements;
    QRect m_wanted; // the latest place above the owner
    // How often the bar asks again for its size when the window system reports another.
    static constexpr int kSizeAsks = 8;
    int m_sizeAsksLeft = 0;
    // Looks at the owner's place again for a while after each change: the window manager may
    // report the owner's new frame only after the events that announced the change.
    QTimer m_recheck;
    int m_rechecksLeft = 0;
};

} // namespace korvane
