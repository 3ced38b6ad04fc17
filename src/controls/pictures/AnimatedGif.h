#pragma once

#include "controls/pictures/GifAnimation.h"
#include "toolkit/Control.h"
#include "toolkit/StepTimer.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace korvane {

// Plays an animated GIF on a page: every frame for its own delay, drawn over what the previous
// frame's disposal left, with transparent pixels showing the background colour. The frames are
// decoded in memory and composed onto one surface as they play; the control writes no file. What
// its frames hold comes from the budget of the animations of its window, and the frames past its
// share are decoded from the file's bytes each time they are shown, so every frame plays. Its
// timer is its own, so an unloaded control never ticks again.
class AnimatedGif : public Control {
    Q_OBJECT
  public:
    explicit AnimatedGif(QWidget* parent = nullptr);

    // Loads and, unless doNotStart, plays a file. An empty, missing or undecodable file leaves
    // the control without frames, stopped and cleared, its size unchanged; a good one sizes the
    // control to the animation's screen.
    void LoadFile(const QString& fileName, bool doNotStart);
    // As LoadFile for a file's bytes that lie at `source`, where the frames decoded again when
    // they are shown read them.
    void LoadBytes(const QByteArray& bytes, const FileSpan& source, bool doNotStart);
    // No animation file of a page is anywhere near this; a larger one is refused unread.
    static constexpr qint64 kMaxFileBytes = qint64(64) * 1024 * 1024;
    // stopAtFirstFrame false: stops at once. True: runs on until frame 1 is drawn, or with
    // stopAtOnce, shows frame 1 at once.
    void StopAnimate(bool stopAtFirstFrame, bool stopAtOnce);
    void RestartAnimate();
    void NextFrame();
    // While running: the remaining frames flash by at the timers' shortest step (1/64 s) until
    // frame 1, and it stops there.
    void FinishCycleFast();
    void setBackColor(int32_t oleColour);
    int32_t BackColor() const { return m_backColor; }
    bool TimerStatus() const { return m_running; }
    int16_t Picture() const { return int16_t(std::min<size_t>(frameCount(), 32767)); }
    int32_t GifTotalFrames() const { return int32_t(frameCount()); }
    // What the loaded animation holds of its window's budget, in bytes.
    int64_t heldBytes() const { return m_animation.heldBytes(); }

    // The frame shown (1-based; 0 before the first tick) and the timer's next interval.
    int32_t currentFrame() const { return m_current; }
    int32_t interval() const { return m_timer.interval(); }
    // One tick of the animation timer, public so that tests can drive it.
    void onAnimationTimer();

    const PropertyTable& propertyTable() const override;

    void setVisible(bool visible) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    size_t frameCount() const { return m_animation.frames().size(); }
    void clearFlags() { m_stopAtFirst = m_finishFast = false; }
    void start();
    void stop();
    // Replaces the animation by what `decode` makes with the window's budget, and plays it.
    void load(bool doNotStart,
              const std::function<bool(const std::shared_ptr<GifMemoryBudget>&)>& decode);
    // Draws `area` of the control: the current frame's screen over the back colour.
    void paintArea(QPainter& painter, const QRect& area) const;

    GifAnimation m_animation;
    // A single shot that each frame starts again with its delay: a frame is held at least its
    // delay after it is on the screen, however late the wake-up that showed it came.
    StepTimer m_timer;
    int32_t m_current = 0;
    bool m_running = false; // the animation timer is switched on
    bool m_stopAtFirst = false;
    bool m_finishFast = false;
    int32_t m_backColor = 0xFFFFFF;
};

} // namespace korvane
