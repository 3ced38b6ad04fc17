/*
 * Animates the change from one picture to another by drawing into the target image in a blocking
 * loop. Each effect leaves at once if another is running, then repeats waitForStep(), drawing
 * through copyRect() or stretchRect(), and stepDone(), which calls the refresh callback and notes
 * the tick the next wait counts from. The loops may stop short of the full size, so each effect
 * ends by assigning the new picture itself. That assignment comes after the last refresh, so
 * showing the finished picture is left to the caller.
 */
#include "controls/media/TransitionEngine.h"

#include "controls/media/RowStretch.h"

#include "core/Conversions.h"
#include "core/ProgramRandom.h"
#include "core/TickClock.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace korvane {

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

QImage asDrawable(const QImage& image) {
    return image.format() == kFormat ? image : image.convertToFormat(kFormat);
}

// Copies cx x cy pixels from source (sx, sy) to target (x, y). Parts outside either image are
// left out, so a source smaller than the target leaves the rest of the target as it was.
void copyRect(QImage& target, int x, int y, int cx, int cy, const QImage& source, int sx, int sy) {
    if (cx <= 0 || cy <= 0) return;
    // Offsets within the rectangle, clipped against both images at once: with x = -3 and sx = 0,
    // left becomes 3, so source column 3 lands in target column 0.
    const int left = std::max({0, -x, -sx});
    const int top = std::max({0, -y, -sy});
    const int right = std::min({cx, target.width() - x, source.width() - sx});
    const int bottom = std::min({cy, target.height() - y, source.height() - sy});
    if (left >= right || top >= bottom) return;
    const size_t bytes = size_t(right - left) * 4;
    for (int row = top; row < bottom; ++row) {
        const uchar* from = source.constScanLine(sy + row) + size_t(sx + left) * 4;
        uchar* to = target.scanLine(y + row) + size_t(x + left) * 4;
        std::memmove(to, from, bytes);
    }
}

// Stretches the w x h area of source into (x, y, cx, cy) of the target, smoothed. A stretch
// that keeps the height, as every one of the stretch effect does, goes the direct way.
void stretchRect(QImage& target, int x, int y, int cx, int cy, const QImage& source, int w, int h) {
    if (cx <= 0 || cy <= 0 || w <= 0 || h <= 0) return;
    if (cy == h && RowStretch::draw(target, x, y, cx, h, source, w)) return;
    QPainter painter(&target);
    // Replaces the target's pixels instead of blending, so that transparent parts of the source do
    // not let the old content through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(x, y, cx, cy), source, QRect(0, 0, w, h));
}

} // namespace

// Marks the engine as running for one effect and clears the mark however the effect ends, so
// that a failure midway never refuses every later transition.
class TransitionEngine::RunningMark {
  public:
    explicit RunningMark(bool& running) : m_running(running) { m_running = true; }
    ~RunningMark() { m_running = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

  private:
    bool& m_running;
};

TransitionEngine& TransitionEngine::shared() {
    static TransitionEngine engine;
    return engine;
}

TransitionEngine::TransitionEngine() : m_clock(&TickClock::system()) {}

// The last tick outlives an effect, so the first step of the next one also waits out the delay. A
// delay of zero or less does not wait at all.
void TransitionEngine::waitForStep() {
    if (m_stepDelay <= 0) return;
    // Unsigned differences stay right across the counter's wrap. The thread sleeps between
    // readings: a transition leaves the processor to the rest of the machine.
    while (uint32_t(m_clock->now() - m_lastStepTick) < uint32_t(m_stepDelay))
        m_clock->waitForAdvance();
}

void TransitionEngine::stepDone(const Refresh& refresh) {
    // The tick is read after the refresh, so the time spent showing the picture does not count
    // towards the delay.
    if (refresh) refresh();
    m_lastStepTick = m_clock->now();
}

void TransitionEngine::wipe(QImage& target, const QImage& next, int direction, int step,
                            const Refresh& refresh) {
    // The refresh callback may lead back here while a loop is still drawing; such a call must not
    // touch the target or the tick.
    if (m_running) return;
    target = asDrawable(target);
    const QImage source = asDrawable(next);
    const int w = target.width();
    const int h = target.height();
    const int limit = direction >= 4 ? w : h;
    // A step below one would never reach the limit.
    step = std::max(step, 1);
    {
        RunningMark mark(m_running);
        // With limit 20 and step 8, s takes 0, 8 and 16; at 24 the loop ends and the last four
        // lines come from the assignment below. The first round copies nothing but still
        // refreshes.
        for (int s = 0;; s += step) {
            waitForStep();
            if (s >= limit) break;
            switch (direction) {
            case 1:
                copyRect(target, 0, 0, w, s, source, 0, 0);
                break;
            case 2:
                copyRect(target, 0, h - s, w, s, source, 0, h - s);
                break;
            case 4:
                copyRect(target, 0, 0, s, h, source, 0, 0);
                break;
            case 8:
                copyRect(target, w - s, 0, s, h, source, w - s, 0);
                break;
            default:
                break;
            }
            stepDone(refresh);
        }
    }
    target = next;
}

void TransitionEngine::wipeFromEdges(QImage& target, const QImage& next, int mode, int step,
                                     const Refresh& refresh) {
    if (m_running) return;
    target = asDrawable(target);
    const QImage source = asDrawable(next);
    const int w = target.width();
    const int h = target.height();
    // Each band grows to about half the size: at 100 pixels and step 8 the last bands are 48 wide,
    // and the middle 4 come with the final assignment.
    const int half = int(conv::roundHalfEven((mode == 1 ? h : w) / 2.0));
    step = std::max(step, 1);
    {
        RunningMark mark(m_running);
        for (int s = 0;; s += step) {
            waitForStep();
            if (s >= half) break;
            if (mode == 1) {
                copyRect(target, 0, 0, w, s, source, 0, 0);
                copyRect(target, 0, h - s, w, s, source, 0, h - s);
            } else {
                copyRect(target, 0, 0, s, h, source, 0, 0);
                copyRect(target, w - s, 0, s, h, source, w - s, 0);
            }
            stepDone(refresh);
        }
    }
    target = next;
}

void TransitionEngine::randomLines(QImage& target, const QImage& next, int mode,
                                   int linesPerStepMinusOne, const Refresh& refresh) {
    if (m_running) return;
    target = asDrawable(target);
    const QImage source = asDrawable(next);
    const int w = target.width();
    const int h = target.height();
    const int n = mode == 1 ? w : h;
    // One entry more than there are lines, because the rounded random index can be n itself. Line
    // n lies outside the target, where copyRect() copies nothing.
    std::vector<int32_t> order(size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        order[size_t(i)] = i;
    for (int pass = 0; pass < 3; ++pass) {
        for (int k = 1; k <= n; ++k) {
            const int j = int(conv::roundHalfEven(ProgramRandom::next() * n));
            std::swap(order[size_t(k)], order[size_t(j)]);
        }
    }
    const int linesPerStep = std::max(linesPerStepMinusOne, 0) + 1;
    {
        RunningMark mark(m_running);
        int p = 0;
        bool done = false;
        while (!done) {
            waitForStep();
            for (int i = 0; i < linesPerStep; ++i) {
                // The order runs out at p = n + 1. A step that meets this end, even after drawing
                // some lines, gets no refresh of its own, since the finished picture replaces it.
                if (p > n) {
                    done = true;
                    break;
                }
                const int line = order[size_t(p)];
                if (mode == 1) {
                    copyRect(target, line, 0, 1, h, source, line, 0);
                } else {
                    copyRect(target, 0, line, w, 1, source, 0, line);
                }
                ++p;
            }
            if (!done) stepDone(refresh);
        }
    }
    target = next;
}

void TransitionEngine::splitSlide(QImage& target, const QImage& old, const QImage& next, int mode,
                                  int step, const Refresh& refresh) {
    if (m_running) return;
    const QImage previous = asDrawable(old);
    const QImage source = asDrawable(next);
    const int w = target.width();
    const int h = target.height();
    // The target starts from the old picture.
    target = QImage(std::max(w, 0), std::max(h, 0), kFormat);
    target.fill(Qt::transparent);
    copyRect(target, 0, 0, w, h, previous, 0, 0);
    const int half = (mode == 1 || mode == 2) ? h / 2 : w / 2;
    step = std::max(step, 1);
    {
        RunningMark mark(m_running);
        // First half: y grows from 0 while the old picture moves off. In mode 1 with h = 100 and y
        // = 10, old rows 10 to 99 go to the top and new rows 80 to 89 fill the bottom ten.
        int y = 0;
        for (;;) {
            waitForStep();
            if (mode == 1) {
                copyRect(target, 0, 0, w, h - y, previous, 0, y);
                copyRect(target, 0, h - y, w, y, source, 0, h - 2 * y);
            } else if (mode == 2) {
                copyRect(target, 0, y, w, h - y, previous, 0, 0);
                copyRect(target, 0, 0, w, y, source, 0, y);
            }
            y += step;
            stepDone(refresh);
            if (y >= half) break;
        }
        // Second half: y falls again, and the new picture takes h - y rows. In mode 1 with h = 100
        // and y = 10, new rows 0 to 89 stand below old rows 10 to 19. Since y went up in whole
        // steps from 0, it comes back to exactly 0, where the new picture covers everything.
        for (;;) {
            waitForStep();
            if (y < 0) break;
            if (mode == 1) {
                copyRect(target, 0, 0, w, y, previous, 0, y);
                copyRect(target, 0, y, w, h - y, source, 0, 0);
            } else if (mode == 2) {
                copyRect(target, 0, y, w, h - y, previous, 0, 0);
                // Must follow the old picture, whose rows it overlaps: at h = 100 and y = 40 the
                // old one fills rows 40 to 99 and the new one then covers 0 to 59.
                copyRect(target, 0, 0, w, h - y, source, 0, y);
            }
            y -= step;
            stepDone(refresh);
        }
    }
    target = next;
}

void TransitionEngine::stretchPush(QImage& target, const QImage& old, const QImage& next,
                                   int direction, int step, int repeat, int style,
                                   const Refresh& refresh) {
    if (m_running) return;
    target = asDrawable(target);
    const QImage previous = asDrawable(old);
    const QImage source = asDrawable(next);
    const int w = target.width();
    const int h = target.height();
    step = std::max(step, 1);
    const int subSteps = std::max(repeat, 0) + 1;
    {
        RunningMark mark(m_running);
        int p = 0;
        bool done = false;
        while (!done) {
            waitForStep();
            for (int i = 0; i < subSteps; ++i) {
                // The new picture is p wide: at w = 100 and step 45 it is drawn at 0, 45 and 90,
                // and 135 ends the effect.
                if (p >= w) {
                    done = true;
                    break;
                }
                if (direction == 1) {
                    stretchRect(target, 0, 0, p, h, source, w, h);
                    if (style == 1) stretchRect(target, p, 0, w - p, h, previous, w, h);
                    if (style == 3) copyRect(target, p, 0, w - p, h, previous, 0, 0);
                } else if (direction == 2) {
                    stretchRect(target, w - p, 0, p, h, source, w, h);
                    if (style == 1) stretchRect(target, 0, 0, w - p, h, previous, w, h);
                    if (style == 3) copyRect(target, 0, 0, w - p, h, previous, p, 0);
                }
                p += step;
            }
            if (!done) stepDone(refresh);
        }
    }
    target = next;
}

} // namespace korvane
