#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace korvane {

class TitleBar;
struct TitleBarSkin;

// The frameless window that carries a drawn title bar directly above its owner (the main
// window), as wide as the owner. Dragging the bar moves this window, and the owner follows so that
// it stays glued beneath it. The bar's minimise button minimises the owner and hides this window,
// its close button closes the owner and then this window, and its maximise button maximises or
// restores the owner.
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

  protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void followWithOwner();

    QPointer<QWidget> m_owner;
    TitleBar* m_bar = nullptr;
    bool m_placing = false;
};

} // namespace korvane
