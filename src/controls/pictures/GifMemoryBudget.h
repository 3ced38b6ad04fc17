#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace korvane {

// What the animations of one window may take together. Animation files are outside data, and a
// page of a few kilobytes may name many of them; each takes its share as it decodes. Four
// things are counted, each against its own limit:
// - memory: the frames held decoded, the palettes, the surfaces the frames are composed on and
//   what decoding a frame when it is shown needs; an animation whose surface, frame records or
//   such do not fit stops there;
// - held frames: the part of that memory that holds decoded frames (all of it unless limited);
// - file bytes: the copies of animations' bytes that lie in no file, kept for their frames
//   that are decoded again when they are shown (such frames of a file read their bytes from the
//   file again, which costs nothing here);
// - load pixels: the pixels decoded and composed while the animations load, so that a page of
//   many files of huge frames made of a few bytes loads in bounded time.
// What an animation takes is given back when it is replaced, unloaded or destroyed. Held frames
// are what gives way: an animation that needs memory for what it cannot play without (its
// surface, its frame records) has other animations give up held frames, which they then decode
// again each time they show them, so every animation whose surface fits plays every frame.
class GifMemoryBudget {
  public:
    enum Kind { Memory, HeldFrames, FileBytes, LoadPixels, kKinds };

    // Enough to hold the frames of a few large animations of a page (a byte a pixel: a hundred
    // frames of 800 x 600), and little enough that a page of hostile files shows within a
    // second.
    static constexpr int64_t kWindowBytes = int64_t(64) * 1024 * 1024;
    // Copies of bytes that lie in no file: within what a process may hold for a page of
    // hostile files.
    static constexpr int64_t kWindowFileBytes = int64_t(96) * 1024 * 1024;
    // About a second of decoding: two clips of 600 x 450 and 250 frames with room to spare.
    static constexpr int64_t kWindowLoadPixels = int64_t(192) * 1024 * 1024;

    explicit GifMemoryBudget(int64_t limit = kWindowBytes, int64_t fileLimit = kWindowFileBytes,
                             int64_t loadPixelLimit = kWindowLoadPixels)
        : m_limit{limit, limit, fileLimit, loadPixelLimit} {}
    // Limits one kind to `amount` from now on.
    void setLimit(Kind kind, int64_t amount) { m_limit[kind] = amount; }

    // What holds frames that it can give up and decode again when it shows them.
    class Yielder {
      public:
        // Gives up held frames worth at least `bytes` of memory where it has them, at least one
        // while yieldable() is above 0.
        virtual void giveWay(int64_t bytes) = 0;
        // The held-frame memory it could give up now.
        virtual int64_t yieldable() const = 0;

      protected:
        ~Yielder() = default;
    };
    // A yielder is asked to give way until it leaves; it leaves before it is destroyed.
    void enlist(Yielder& yielder);
    void leave(Yielder& yielder);
    // Has the enlisted yielders but `asking` give way, the one that could give most first, until
    // `bytes` of memory are free; whether they are.
    bool makeRoom(int64_t bytes, const Yielder* asking);

    // The budget that every animation in `widget`'s top-level window shares, made with the
    // window's first animation and gone with the window and its last animation.
    static std::shared_ptr<GifMemoryBudget> ofWindow(QWidget& widget);

    int64_t limit(Kind kind = Memory) const { return m_limit[kind]; }
    int64_t held(Kind kind = Memory) const { return m_held[kind]; }
    int64_t available(Kind kind = Memory) const { return m_limit[kind] - m_held[kind]; }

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

        // Takes `amount` more of `kind`; false, with nothing taken, when it does not fit.
        // Without a budget nothing fits.
        bool take(int64_t amount, Kind kind = Memory);
        // As take for memory, having the budget's yielders but `asking` give way first when it
        // does not fit.
        bool takeMakingRoom(int64_t amount, const Yielder* asking);
        // Gives back `amount` of what it took of `kind` (no more than it holds).
        void give(int64_t amount, Kind kind = Memory);
        // Whether `amount` more of `kind` would fit now.
        bool fits(int64_t amount, Kind kind = Memory) const;
        int64_t bytes(Kind kind = Memory) const { return m_taken[kind]; }
        // What is still free of `kind` in the budget (0 without one).
        int64_t available(Kind kind = Memory) const;
        void release();
        GifMemoryBudget* budget() const { return m_budget.get(); }

      private:
        std::shared_ptr<GifMemoryBudget> m_budget;
        std::array<int64_t, kKinds> m_taken{};
    };

  private:
    std::array<int64_t, kKinds> m_limit;
    std::array<int64_t, kKinds> m_held{};
    std::vector<Yielder*> m_yielders;
};

} // namespace korvane
