#pragma once

#include <memory>
#include <new>
#include <utility>

namespace korvane {

// The standard allocator, except that elements made without a value are left as the memory had
// them: a pixel buffer that its first user writes in full need not be cleared first.
template <typename T> struct UnfilledAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UnfilledAllocator<U>; };

    UnfilledAllocator() noexcept = default;
    template <typename U> UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}

    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

} // namespace korvane
