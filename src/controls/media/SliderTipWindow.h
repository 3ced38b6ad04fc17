#pragma once

#include <QString>
#include <QWidget>

namespace korvane {

// The small borderless window that shows a slider's value as minutes and seconds beside the
// thumb while it is dragged. All sliders share one; it is created on first use and destroyed
// whenever a drag ends.
class SliderTipWindow : public QWidget {
    Q_OBJECT
  public:
    // The shared window, created when needed.
    static SliderTipWindow& shared();
    static bool exists();
    // Destroys the shared window, whether shown or not.
    static void unload();

    // The value as a player's clock reads it (5 gives 00:05, 65 gives 01:05, -3 gives -00:03).
    static QString text(int32_t value);

    // Shows the value with the window's top left at (x, y) on the screen; the window takes
    // the label's size plus its frame.
    void showValue(int32_t value, const QPoint& anchor, const QRect& thumbOnScreen,
                   bool horizontal);
    const QString& caption() const { return m_caption; }
    QSize labelSize() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SliderTipWindow();
    QString m_caption;
};

} // namespace korvane
