#pragma once

#include "toolkit/PlaybackPipeline.h"

#include <gst/gst.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace korvane {

// A playback pipeline on GStreamer's playback element, run by a thread of its own. The owner's
// requests wait in a queue for that thread; the bus and the picture sink only wake it. The thread
// alone changes the element's state, seeks and tears it down, so whatever a streaming thread
// holds up (a decoder, a state change that waits for a streaming thread to stop) holds up this
// thread and nothing of the owner's. Pictures are taken by a sink that keeps the newest one and
// never waits for anyone to take it.
class PlaybinPipeline final : public PlaybackPipeline {
  public:
    // Starts the pipeline's thread; the thread deletes the pipeline once it is released.
    static PlaybinPipeline* start(NewsCall news, void* context);

    void open(const char* uri, bool pictures) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(int64_t positionMs) override;
    void setVolume(double linear) override;
    PlaybackReport report() const override;
    bool takePicture(PictureCall receive, void* context) override;
    void release() override;

    // How often the position is read while the media plays.
    static constexpr int kPositionPollMs = 40;

  private:
    struct Request {
        enum class Kind { Open, Play, Pause, Stop, Seek, Volume };
        explicit Request(Kind asked) : kind(asked) {}
        Kind kind;
        std::string uri;
        bool pictures = false;
        int64_t positionMs = 0;
        double volume = 1.0;
    };
    using Status = PlaybackReport::Status;

    PlaybinPipeline(NewsCall news, void* context);
    ~PlaybinPipeline() override;

    void post(Request request);
    void run();
    // Makes the playback element for one media, with a picture sink that hands the pictures
    // over or one that drops them.
    bool makeElements(bool pictures);
    void closeElements();
    void carryOut(const Request& request);
    void openMedia(const std::string& uri, bool pictures);
    void startPlaying();
    void seekTo(int64_t positionMs);
    void readBus();
    void prerolled();
    void readDuration();
    void readPosition();
    // Writes the report; true when it changed.
    bool publish();
    void tellNews();
    void keepPicture(GstSample* sample);
    void dropPicture();

    static GstBusSyncReply onBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    static GstFlowReturn onPreroll(GstElement* sink, gpointer self);
    static GstFlowReturn onSample(GstElement* sink, gpointer self);

    // Shared with the owner and the streaming threads.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_requests;
    bool m_released = false;
    bool m_busNews = false;
    PlaybackReport m_report;
    std::mutex m_newsMutex;
    NewsCall m_news;
    void* m_context;
    std::mutex m_pictureMutex;
    GstSample* m_picture = nullptr;
    uint64_t m_pictureCarriedOut = 0;
    std::atomic<uint64_t> m_carriedOutNow{0};

    // The pipeline's thread's own.
    GstElement* m_playbin = nullptr;
    double m_volume = 1.0;
    Status m_status = Status::NoMedia;
    bool m_playWanted = false;
    bool m_prerolled = false;
    std::optional<int64_t> m_pendingSeek;
    int64_t m_positionMs = 0;
    int64_t m_durationMs = 0;
    uint64_t m_errors = 0;
    uint64_t m_carriedOut = 0;
};

} // namespace korvane
