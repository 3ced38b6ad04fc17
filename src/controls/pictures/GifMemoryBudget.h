#pragma once

#include <cstdint>
#include <memory>

class QWidget;

namespace korvane {

// The memory the animations of one window may hold together: their frames, their palettes and
// the surfaces they are composed on. Animation files are outside data, and a page of a few
// kilobytes may name many of them; each takes its share as it decodes, and an animation whose
// next frame does not fit stops there. What an animation holds is given back when it is
// replaced, unloaded or destroyed.
class GifMemoryBudget {
  public:
    // Enough for several large animations on one page (a byte a pixel: a hundred frames of
    // 800 x 600), and little enough that a page of hostile files shows within a second.
    static constexpr int64_t kWindowBytes = int64_t(64) * 1024 * 1024;

    explicit GifMemoryBudget(int64_t limit = kWindowBytes) : m_limit(limit) {}

    // The budget that every animation in `widget`'s top-level window shares, made with the
    // window's first animation and gone with the window and its last animation.
    static std::shared_ptr<GifMemoryBudget> ofWindow(QWidget& widget);

    int64_t limit() const { return m_limit; }
    int64_t held() const { return m_held; }
    int64_t available() const { return m_limit - m_held; }

    // What one animation holds of a budget; given back when the charge ends or is reset.
    class Charge {
      public:
        Charge() = default;
        explicit Charge(std::shared_ptr<GifMemoryBudget> budget) : m_budget(std::move(budget)) {}
        Charge(Charge&& other) noexcept;
        Charge& operator=(Charge&& other) noexcept;
        Charge(const Charge&) = delete;
        Charge& operator=(const Charge&) = delete;
        ~Charge() { release(); }

        // Takes bytes more; false, with nothing taken, when they do not fit. Without a budget
        // nothing fits.
        bool take(int64_t bytes);
        // Whether bytes more would fit now.
        bool fits(int64_t bytes) const;
        int64_t bytes() const { return m_bytes; }
        void release();

      private:
        std::shared_ptr<GifMemoryBudget> m_budget;
        int64_t m_bytes = 0;
    };

  private:
    int64_t m_limit;
    int64_t m_held = 0;
};

} // namespace korvane
