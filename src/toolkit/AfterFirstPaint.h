#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace korvane {

// Work that waits until a window has shown its first picture: the step runs right after the
// window's first paint (from the event loop, once that paint is done), or as soon as the event
// loop runs when it is given after that paint. The first paint is the window's first exposure on
// the screen, or its first paint event while shown, whichever comes first: a window covered
// whole by opaque children may get no paint event of its own. Whatever needs the step's result
// first calls runNow, so nothing ever sees the state before it. A step runs at most once; drop
// forgets one that has not run.
class AfterFirstPaint : public QObject {
    Q_OBJECT
  public:
    explicit AfterFirstPaint(QWidget& window);

    // Replaces a step that has not run yet.
    void set(std::function<void()> step);
    bool pending() const { return bool(m_step); }
    // Runs the step now when it has not run yet.
    void runNow();
    void drop() { m_step = nullptr; }
    bool painted() const { return m_painted; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watchNativeWindow();
    void firstPaint();
    void runAfterThisEvent();

    QWidget& m_window;
    std::function<void()> m_step;
    bool m_painted = false;
};

} // namespace korvane
