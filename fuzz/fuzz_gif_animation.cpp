// An animated GIF as the animation control plays it: the frames are composed onto the logical
// screen with their offsets and disposals, within the frame count and the memory budget, and the
// control loads the file and steps through its frames.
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
    int64_t total = 0;
    for (const GifAnimation::Frame& frame : animation.frames()) {
        if (frame.image.size() != animation.screenSize()) std::abort();
        if (frame.delayMs < 1 || frame.delayMs > 65535) std::abort();
        total += frame.image.sizeInBytes();
    }
    if (total > GifAnimation::kMaxComposedBytes) std::abort();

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
