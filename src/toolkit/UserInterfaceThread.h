#pragma once

#include <cstddef>
#include <functional>

namespace korvane {

// The thread the program's windows live on, with a stack that holds the deepest paint a page can
// ask for. The window system paints the children of a window with one nested call for each
// shown child under the painted area, so the stack a paint needs grows with the number of a
// page's objects, which are all children of the main window (their stacking order, hit tests
// and covers rely on that). A control array indexes at most 32,767 elements, so a page holds at
// most kMaxPageObjects objects; the 8 MB a process's first thread usually has hold fewer than
// 30,000 of those calls.
namespace UserInterfaceThread {

// Every control array of a page (there are 24) at its full 32,767 elements, with room for the
// window's own children.
constexpr std::size_t kMaxPageObjects = 32 * 32768;
// The stack one nested paint call takes: 8 MB held 24,000 of them and not 32,766, so about 300
// bytes; 512 leave room for another build of the window system.
constexpr std::size_t kPaintCallBytes = 512;
// The stack of the thread: the deepest paint plus what the program needs besides. It is
// reserved address space; the system gives it memory only as far as it is used.
constexpr std::size_t kStackBytes = kMaxPageObjects * kPaintCallBytes + 64 * 1024 * 1024;

// Runs body on a thread with a stack of kStackBytes and ends the process with its result, on
// that thread (what static objects the program made are destroyed there, as they would be on
// the first thread). Where no such thread can be made, body runs on the calling thread.
[[noreturn]] void runAndExit(const std::function<int()>& body);

} // namespace UserInterfaceThread
} // namespace korvane
