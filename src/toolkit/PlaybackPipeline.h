#pragma once

#include <cstdint>

namespace korvane {

// Where a playback pipeline stands, as its own thread last saw it.
struct PlaybackReport {
    enum class Status { NoMedia, Loading, Loaded, Playing, Ended, Invalid };

    // How many of the owner's requests the pipeline had carried out when it wrote this report:
    // a report written before the owner's last request says nothing of what that request did.
    uint64_t carriedOut = 0;
    Status status = Status::NoMedia;
    int64_t positionMs = 0;
    // 0 while the length is not known.
    int64_t durationMs = 0;
    // Counts the errors the media gave since it was opened.
    uint64_t errors = 0;
};

// One picture of a movie as the pipeline hands it over: its layout by GStreamer's name for it
// ("I420", "NV12", "BGRx" ...) and its planes, valid only while the receiver is called.
struct PlaybackPicture {
    const char* layout = "";
    int width = 0;
    int height = 0;
    int planeCount = 0;
    const uint8_t* planes[4] = {};
    int strides[4] = {};
    // The rows of each plane, each `strides` bytes from the one before.
    int planeRows[4] = {};
    bool fullRange = false;
    bool highDefinitionColours = false;
    // Where the picture stands in the media, in microseconds; -1 where the media does not say.
    int64_t timeUs = -1;
    // How many of the owner's requests the pipeline had carried out when the picture came: a
    // picture that came before the owner's last open or stop belongs to what was there before.
    uint64_t carriedOut = 0;
};

// The picture layouts the pipeline asks its decoders for (others are converted to one of them),
// each of which the receiver reads without converting again.
inline constexpr const char* kPictureLayouts[] = {"I420", "YV12", "Y42B", "NV12", "NV21", "YUY2",
                                                  "UYVY", "BGRx", "BGRA", "RGBx", "RGBA", "xRGB",
                                                  "ARGB", "xBGR", "ABGR", "GRAY8"};

// A media player's pipeline inside the sound module (GStreamer's playback element, with the
// program's sound relay for its sound and a picture sink that never waits for the receiver). Every
// call returns at once: the pipeline's own thread carries the requests out in the order they were
// made, so no state change, seek or teardown of the media ever waits on the caller's thread.
class PlaybackPipeline {
  public:
    // Called from any thread, never waiting, whenever a new report or a new picture is there.
    using NewsCall = void (*)(void* context);
    using PictureCall = void (*)(void* context, const PlaybackPicture& picture);

    // Opens `uri` (a file: URI), paused at its start; "" closes what is open. With `pictures`
    // the movie's pictures are decoded and handed over; without, only its sound plays.
    virtual void open(const char* uri, bool pictures) = 0;
    // Plays, from the start when the media had ended.
    virtual void play() = 0;
    // Pauses, at the start when the media had ended.
    virtual void pause() = 0;
    // Pauses at the start.
    virtual void stop() = 0;
    virtual void seek(int64_t positionMs) = 0;
    // 0 (silence) to 1 (full).
    virtual void setVolume(double linear) = 0;

    virtual PlaybackReport report() const = 0;
    // Hands the newest picture not yet taken to `receive`, on the caller's thread; false when
    // there is none.
    virtual bool takePicture(PictureCall receive, void* context) = 0;

    // The owner lets go: no call of `news` follows once this returns, and the pipeline's thread
    // closes the media and ends in its own time.
    virtual void release() = 0;

  protected:
    virtual ~PlaybackPipeline() = default;
};

// The sound module's function that makes a pipeline (exported as "korvane_sound_make_pipeline").
using MakePlaybackPipeline = PlaybackPipeline* (*)(PlaybackPipeline::NewsCall news, void* context);

} // namespace korvane
