// An animated GIF as the animation control plays it: the frames are kept at their own rectangles
// on the logical screen, within the frame count and the memory budget, or decoded from the file
// when they are shown, and composed on one surface; the control loads the file and steps through
// its frames.
#include "FuzzApplication.h"
#include "FuzzWorkspace.h"
#include "controls/pictures/AnimatedGif.h"
#include "controls/pictures/GifAnimation.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::FuzzApplication::ensure();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    GifAnimation animation;
    const bool decoded = animation.decode(bytes);
    if (decoded == animation.frames().empty()) std::abort();
    if (animation.frames().size() > size_t(GifAnimation::kMaxFrames)) std::abort();
    const QRect screen(QPoint(0, 0), animation.screenSize());
    int64_t pixels = 0;
    for (const GifAnimation::Frame& frame : animation.frames()) {
        if (!screen.contains(frame.rect) && !frame.rect.isEmpty()) std::abort();
        const size_t area = size_t(frame.rect.width()) * size_t(frame.rect.height());
        if (frame.held() ? frame.indices.size() != area : !frame.indices.empty()) std::abort();
        if (!frame.held() && (frame.data < 0 || !frame.whole.contains(frame.rect))) std::abort();
        if (frame.delayMs < 1 || frame.delayMs > 65535) std::abort();
        pixels += int64_t(frame.indices.size());
    }
    if (animation.heldBytes() < pixels || animation.heldBytes() > GifMemoryBudget::kWindowBytes)
        std::abort();
    // Played on, and reached by a jump back.
    for (size_t i = 0; i < std::min<size_t>(animation.frames().size(), 8); ++i)
        animation.showFrame(i);
    animation.showFrame(0);
    if (decoded && animation.shownFrame() != 0) std::abort();

    const QString path =
        fuzz::FuzzWorkspace::instance().writeFile(QStringLiteral("animation.gif"), bytes);
    AnimatedGif control;
    control.LoadFile(path, true);
    if (control.GifTotalFrames() != int32_t(animation.frames().size())) std::abort();
    for (int i = 0; i < std::min(control.GifTotalFrames(), 8) + 1; ++i)
        control.NextFrame();
    control.grab();
    return 0;
}
