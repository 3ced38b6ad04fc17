/*
 * Turns the owner's calls into queued requests and plays one media at a time with GStreamer's
 * playbin. A pass of run() takes the waiting requests, carries them out, reads the bus and the
 * position of an open media, and tells the owner when the report has changed. Pictures go another
 * way: the appsink's streaming thread puts the newest into a slot for one, from which
 * takePicture() lends it to a receiver. Separate mutexes guard the queue with the report, the news
 * callback, and the picture slot. Playing needs an open before it, and release() is the owner's
 * last call.
 */
#include "PlaybinPipeline.h"

#include "OutputSinkChoice.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <thread>

namespace korvane {

namespace {

// The playback element's flags: pictures and sound, the sound's volume set in software, and no
// subtitles drawn over the pictures.
constexpr guint kPlayVideo = 1u << 0;
constexpr guint kPlayAudio = 1u << 1;
constexpr guint kSoftVolume = 1u << 4;

constexpr int64_t kNsPerMs = 1000000;

// Offers the layouts as one list, so that the playback element may settle on whichever its decoder
// or converter can deliver. The caller owns the caps returned.
GstCaps* pictureCaps() {
    GValue layouts = G_VALUE_INIT;
    gst_value_list_init(&layouts, std::size(kPictureLayouts));
    for (const char* name : kPictureLayouts) {
        GValue layout = G_VALUE_INIT;
        g_value_init(&layout, G_TYPE_STRING);
        g_value_set_static_string(&layout, name);
        // The list takes the value over, so it is not unset here.
        gst_value_list_append_and_take_value(&layouts, &layout);
    }
    GstCaps* caps = gst_caps_new_empty_simple("video/x-raw");
    gst_caps_set_value(caps, "format", &layouts);
    g_value_unset(&layouts);
    return caps;
}

// Turns the floating reference of a new element into one the pipeline owns, which closeElements()
// gives back.
GstElement* kept(GstElement* element) {
    return element == nullptr ? nullptr : GST_ELEMENT(gst_object_ref_sink(element));
}

} // namespace

PlaybinPipeline* PlaybinPipeline::start(NewsCall news, void* context) {
    auto* pipeline = new PlaybinPipeline(news, context);
    // Detached: nobody ever waits for this thread, which deletes the pipeline when it ends.
    std::thread([pipeline] { pipeline->run(); }).detach();
    return pipeline;
}

PlaybinPipeline::PlaybinPipeline(NewsCall news, void* context) : m_news(news), m_context(context) {}

// Runs on the pipeline's thread after closeElements(), when no streaming thread is left to bring
// another picture.
PlaybinPipeline::~PlaybinPipeline() {
    dropPicture();
}

void PlaybinPipeline::post(Request request) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(std::move(request));
    }
    m_wake.notify_one();
}

void PlaybinPipeline::open(const char* uri, bool pictures) {
    Request request(Request::Kind::Open);
    // A null address becomes an empty one, which openMedia() takes as a wish to close the media.
    request.uri = uri != nullptr ? uri : "";
    request.pictures = pictures;
    post(std::move(request));
}

void PlaybinPipeline::play() {
    post(Request(Request::Kind::Play));
}

void PlaybinPipeline::pause() {
    post(Request(Request::Kind::Pause));
}

void PlaybinPipeline::stop() {
    post(Request(Request::Kind::Stop));
}

void PlaybinPipeline::seek(int64_t positionMs) {
    Request request(Request::Kind::Seek);
    request.positionMs = positionMs;
    post(std::move(request));
}

void PlaybinPipeline::setVolume(double linear) {
    Request request(Request::Kind::Volume);
    request.volume = linear;
    post(std::move(request));
}

PlaybackReport PlaybinPipeline::report() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_report;
}

void PlaybinPipeline::release() {
    {
        // Waits for a news call that is under way, so that none reaches the owner's context once
        // this returns. For the same reason the news call itself must not call release(): the
        // mutex is not recursive.
        std::lock_guard<std::mutex> lock(m_newsMutex);
        m_news = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
    }
    m_wake.notify_one();
}

// Called by the pipeline's thread and by streaming threads, with neither m_mutex nor
// m_pictureMutex held, so the receiver may ask for the report, take the picture or post requests
// from within the call.
void PlaybinPipeline::tellNews() {
    std::lock_guard<std::mutex> lock(m_newsMutex);
    if (m_news != nullptr) m_news(m_context);
}

bool PlaybinPipeline::makeElements(bool pictures) {
    m_playbin = kept(gst_element_factory_make("playbin", nullptr));
    GstElement* pictureSink = gst_element_factory_make(pictures ? "appsink" : "fakesink", nullptr);
    GstElement* soundSink = gst_element_factory_make(OutputSinkChoice::kRelayName, nullptr);
    if (soundSink == nullptr) {
        // Without the relay (a module that failed to register it) the time still runs.
        soundSink = gst_element_factory_make("fakesink", nullptr);
        // By itself a fakesink takes data as fast as it comes; synced to the clock, it lets the
        // media run at its real pace.
        if (soundSink != nullptr) g_object_set(soundSink, "sync", TRUE, nullptr);
    }
    if (m_playbin == nullptr || pictureSink == nullptr || soundSink == nullptr) {
        // The sinks belong to no bin yet and are freed here; a playback element that was made
        // stays in m_playbin for the caller's closeElements().
        for (GstElement* sink : {pictureSink, soundSink})
            if (sink != nullptr) gst_object_unref(gst_object_ref_sink(sink));
        return false;
    }
    if (pictures) {
        // The newest picture is kept and the one before it dropped: a receiver that is busy
        // misses pictures, it never holds the movie up. Pictures come at their time, and a late
        // one is dropped rather than shown late.
        GstCaps* caps = pictureCaps();
        // With the sink's last sample switched off, it holds no further reference to a picture
        // already handed over.
        g_object_set(pictureSink, "caps", caps, "sync", TRUE, "max-buffers", guint(1), "drop", TRUE,
                     "enable-last-sample", FALSE, "qos", TRUE, "max-lateness",
                     gint64(20 * kNsPerMs), nullptr);
        gst_caps_unref(caps);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_preroll = [](GstAppSink* sink, gpointer self) {
            return onPreroll(GST_ELEMENT(sink), self);
        };
        callbacks.new_sample = [](GstAppSink* sink, gpointer self) {
            return onSample(GST_ELEMENT(sink), self);
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(pictureSink), &callbacks, this, nullptr);
    } else {
        g_object_set(pictureSink, "sync", TRUE, nullptr);
    }
    // The playback element takes over the sinks. The volume is given anew because each media has a
    // new element, while m_volume outlives them and may have been set before the first open.
    g_object_set(m_playbin, "audio-sink", soundSink, "video-sink", pictureSink, "flags",
                 kPlayVideo | kPlayAudio | kSoftVolume, "volume", m_volume, nullptr);
    GstBus* bus = gst_element_get_bus(m_playbin);
    gst_bus_set_sync_handler(bus, onBusMessage, this, nullptr);
    gst_object_unref(bus);
    return true;
}

void PlaybinPipeline::closeElements() {
    if (m_playbin == nullptr) return;
    // Comes first: going to NULL stops the streaming threads, whose callbacks use this object,
    // before the handler and the element go.
    gst_element_set_state(m_playbin, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(m_playbin);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(m_playbin);
    m_playbin = nullptr;
}

void PlaybinPipeline::run() {
    for (;;) {
        std::deque<Request> requests;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Bus news counts beside the requests, since a message such as the end of the preroll
            // must wake the thread when the owner asks for nothing.
            const auto news = [this] { return !m_requests.empty() || m_released || m_busNews; };
            if (m_status == Status::Playing)
                m_wake.wait_for(lock, std::chrono::milliseconds(kPositionPollMs), news);
            else
                m_wake.wait(lock, news);
            // Checked before the queue is taken, so requests still waiting at a release are
            // dropped.
            if (m_released) break;
            // Takes the whole queue at once, so that the owner can go on posting while slow
            // requests are carried out without the lock.
            requests.swap(m_requests);
            // Cleared before the bus is read: a message posted during the reading sets it again
            // and brings another pass, so it is not left lying.
            m_busNews = false;
        }
        for (const Request& request : requests) {
            // A picture that comes while a request is carried out comes after it.
            m_carriedOutNow.store(m_carriedOut + 1);
            carryOut(request);
            ++m_carriedOut;
        }
        if (m_playbin != nullptr) {
            readBus();
            readPosition();
        }
        // The report is written first, so a receiver that asks for it within the news call gets
        // the new one.
        if (publish()) tellNews();
    }
    // The elements must be gone before the object is, as their callbacks hold a plain pointer to
    // it.
    closeElements();
    delete this;
}

// Until the media has prerolled, play, pause, stop and seek only change what prerolled() will do;
// afterwards they act on the element at once. Without media they leave the element alone.
void PlaybinPipeline::carryOut(const Request& request) {
    const bool media = m_status != Status::NoMedia && m_status != Status::Invalid;
    switch (request.kind) {
    case Request::Kind::Open:
        openMedia(request.uri, request.pictures);
        break;
    case Request::Kind::Play:
        // Noted even while loading, for prerolled() to act on. openMedia() clears it, so a play
        // asked for before an open does not start the new media.
        m_playWanted = true;
        if (media && m_prerolled) startPlaying();
        break;
    case Request::Kind::Pause:
        m_playWanted = false;
        if (!media || !m_prerolled) break;
        // Pausing media at its end takes it back to its start, where it stands as loaded.
        if (m_status == Status::Ended) seekTo(0);
        gst_element_set_state(m_playbin, GST_STATE_PAUSED);
        m_status = Status::Loaded;
        break;
    case Request::Kind::Stop:
        m_playWanted = false;
        if (!media) break;
        if (!m_prerolled) {
            m_pendingSeek.reset();
            break;
        }
        // Paused before the seek, so that the media does not play on from its start.
        gst_element_set_state(m_playbin, GST_STATE_PAUSED);
        seekTo(0);
        m_status = Status::Loaded;
        break;
    case Request::Kind::Seek:
        if (!media) break;
        if (!m_prerolled) {
            // A later seek replaces the one that waits: after seeks to 2000 and 5000 while
            // loading, only 5000 is made.
            m_pendingSeek = request.positionMs;
            break;
        }
        // Media at its end waits, paused, at the new place until it is played again.
        if (m_status == Status::Ended) {
            gst_element_set_state(m_playbin, GST_STATE_PAUSED);
            m_status = Status::Loaded;
        }
        seekTo(request.positionMs);
        break;
    case Request::Kind::Volume:
        // Kept even without an element, for makeElements() to use.
        m_volume = request.volume;
        if (m_playbin != nullptr) g_object_set(m_playbin, "volume", m_volume, nullptr);
        break;
    }
}

void PlaybinPipeline::openMedia(const std::string& uri, bool pictures) {
    // Each media gets a playback element of its own, and the one of the media before is taken
    // down whole: the element's play sink, built again for a second media, could be rebuilt on a
    // streaming thread beside the first one's leftovers and abort the program.
    closeElements();
    // Must follow closeElements(), or a streaming thread of the old media could still fill the
    // slot again.
    dropPicture();
    m_prerolled = false;
    m_playWanted = false;
    m_pendingSeek.reset();
    m_positionMs = 0;
    m_durationMs = 0;
    m_errors = 0;
    if (uri.empty()) {
        m_status = Status::NoMedia;
        return;
    }
    if (!makeElements(pictures)) {
        // makeElements() may have made the playback element before a sink failed; this frees it.
        closeElements();
        m_status = Status::Invalid;
        return;
    }
    g_object_set(m_playbin, "uri", uri.c_str(), nullptr);
    m_status = Status::Loading;
    // The media is prerolled paused: a seek asked for meanwhile is made before it plays.
    if (gst_element_set_state(m_playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        // The element stays in m_playbin, stopped; the status Invalid is what keeps later plays,
        // pauses, stops and seeks off it.
        gst_element_set_state(m_playbin, GST_STATE_NULL);
        m_status = Status::Invalid;
        ++m_errors;
    }
}

void PlaybinPipeline::startPlaying() {
    // At its end the media has nothing left to play, so it starts over.
    if (m_status == Status::Ended) seekTo(0);
    gst_element_set_state(m_playbin, GST_STATE_PLAYING);
    m_status = Status::Playing;
}

// Flushing throws away what is queued from the old place, and the accurate flag asks for the exact
// time rather than a nearby key frame. A position of 1500 ms goes out as 1500000000 ns.
void PlaybinPipeline::seekTo(int64_t positionMs) {
    const int64_t positionNs = positionMs * kNsPerMs;
    // No stop is given: the media plays to its real end whatever length its header states.
    gst_element_seek(m_playbin, 1.0, GST_FORMAT_TIME,
                     GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
                     positionNs, GST_SEEK_TYPE_SET, GST_CLOCK_TIME_NONE);
    // Set at once, because readPosition() does not ask the element unless the media plays; a seek
    // while paused would otherwise report the old place.
    m_positionMs = positionNs / kNsPerMs;
}

void PlaybinPipeline::prerolled() {
    m_prerolled = true;
    readDuration();
    if (m_status == Status::Loading) m_status = Status::Loaded;
    // The media stands at its start now: a seek there would flush what the sinks hold, and the
    // sound's first moment would be heard, then cut off, then heard again.
    if (m_pendingSeek && *m_pendingSeek != 0) seekTo(*m_pendingSeek);
    m_pendingSeek.reset();
    if (m_playWanted) startPlaying();
}

void PlaybinPipeline::readBus() {
    GstBus* bus = gst_element_get_bus(m_playbin);
    // Popping does not wait, so the loop ends once the bus is empty. Each message popped is owned
    // here and freed at the end of its round.
    while (GstMessage* message = gst_bus_pop(bus)) {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ASYNC_DONE:
            // The first one after an open; later ones follow seeks.
            if (GST_MESSAGE_SRC(message) == GST_OBJECT(m_playbin) && !m_prerolled &&
                m_status == Status::Loading)
                prerolled();
            break;
        case GST_MESSAGE_EOS:
            // A stop carried out earlier in the same pass has already made the status Loaded, so
            // an end message from before it does not mark the rewound media as ended.
            if (m_status == Status::Playing) {
                readDuration();
                m_status = Status::Ended;
                m_playWanted = false;
                // The last position read can lie a poll behind: media of 10000 ms last read at
                // 9970 is reported at 10000. With an unknown length the last reading stands.
                if (m_durationMs > 0) m_positionMs = m_durationMs;
            }
            break;
        case GST_MESSAGE_ERROR:
            ++m_errors;
            // An error while loading makes the media invalid; a later one only raises the count
            // and leaves the status as it is.
            if (m_status == Status::Loading) {
                gst_element_set_state(m_playbin, GST_STATE_NULL);
                m_status = Status::Invalid;
            }
            break;
        case GST_MESSAGE_DURATION_CHANGED:
            // Before the preroll this is left out, as prerolled() reads the length itself.
            if (m_prerolled) readDuration();
            break;
        default:
            break;
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
}

void PlaybinPipeline::readDuration() {
    gint64 ns = 0;
    // A failed or zero answer keeps the length known before.
    if (gst_element_query_duration(m_playbin, GST_FORMAT_TIME, &ns) && ns > 0)
        m_durationMs = ns / kNsPerMs;
}

void PlaybinPipeline::readPosition() {
    // In other states the position stands where a seek, the end or the last poll put it.
    if (m_status != Status::Playing) return;
    gint64 ns = 0;
    if (gst_element_query_position(m_playbin, GST_FORMAT_TIME, &ns) && ns >= 0)
        m_positionMs = ns / kNsPerMs;
}

// The count of requests is compared too, so a request that changed nothing else still makes news,
// while a poll that finds the same values makes none.
bool PlaybinPipeline::publish() {
    PlaybackReport report;
    report.carriedOut = m_carriedOut;
    report.status = m_status;
    report.positionMs = m_positionMs;
    report.durationMs = m_durationMs;
    report.errors = m_errors;
    std::lock_guard<std::mutex> lock(m_mutex);
    const PlaybackReport& was = m_report;
    if (was.carriedOut == report.carriedOut && was.status == report.status &&
        was.positionMs == report.positionMs && was.durationMs == report.durationMs &&
        was.errors == report.errors)
        return false;
    m_report = report;
    return true;
}

// Runs on whichever thread posts the message, which can be the pipeline's own in the middle of a
// state change. That is why run() must not hold m_mutex while it carries out requests: this lock
// would then wait for itself.
GstBusSyncReply PlaybinPipeline::onBusMessage(GstBus*, GstMessage*, gpointer self) {
    auto* pipeline = static_cast<PlaybinPipeline*>(self);
    {
        std::lock_guard<std::mutex> lock(pipeline->m_mutex);
        pipeline->m_busNews = true;
    }
    pipeline->m_wake.notify_one();
    // The message stays on the bus for the pipeline's thread.
    return GST_BUS_PASS;
}

// A paused media delivers its first picture, or the one after a seek, as a preroll and not as a
// sample; without this, nothing would show until it played.
GstFlowReturn PlaybinPipeline::onPreroll(GstElement* sink, gpointer self) {
    GstSample* sample = gst_app_sink_pull_preroll(GST_APP_SINK(sink));
    if (sample != nullptr) static_cast<PlaybinPipeline*>(self)->keepPicture(sample);
    return GST_FLOW_OK;
}

GstFlowReturn PlaybinPipeline::onSample(GstElement* sink, gpointer self) {
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (sample != nullptr) static_cast<PlaybinPipeline*>(self)->keepPicture(sample);
    return GST_FLOW_OK;
}

// Takes over the caller's reference. A picture nobody took is replaced, so at most one waits in
// the slot.
void PlaybinPipeline::keepPicture(GstSample* sample) {
    GstSample* older = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        older = m_picture;
        m_picture = sample;
        // With two requests done and the third under way, the picture is marked 3, so a receiver
        // can tell it from those marked before that request.
        m_pictureCarriedOut = m_carriedOutNow.load();
    }
    // Freed outside the lock, so that giving back a large picture does not hold up a taker.
    if (older != nullptr) gst_sample_unref(older);
    tellNews();
}

void PlaybinPipeline::dropPicture() {
    GstSample* older = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        older = m_picture;
        m_picture = nullptr;
    }
    if (older != nullptr) gst_sample_unref(older);
}

// Empties the slot first, so a picture is handed out once. Returns false when none waits or when
// it cannot be mapped, in which case it is lost. The receiver runs without a lock held.
bool PlaybinPipeline::takePicture(PictureCall receive, void* context) {
    GstSample* sample = nullptr;
    uint64_t carriedOut = 0;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        sample = m_picture;
        m_picture = nullptr;
        carriedOut = m_pictureCarriedOut;
    }
    if (sample == nullptr) return false;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstCaps* caps = gst_sample_get_caps(sample);
    GstVideoFrame frame;
    // The order matters: mapping needs the info that the caps fill in, and both stay unset when an
    // earlier test fails.
    const bool mapped = buffer != nullptr && caps != nullptr &&
                        gst_video_info_from_caps(&info, caps) &&
                        gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ);
    if (mapped) {
        PlaybackPicture picture;
        picture.layout = gst_video_format_to_string(GST_VIDEO_FRAME_FORMAT(&frame));
        picture.width = GST_VIDEO_FRAME_WIDTH(&frame);
        picture.height = GST_VIDEO_FRAME_HEIGHT(&frame);
        picture.planeCount = std::min<int>(GST_VIDEO_FRAME_N_PLANES(&frame), 4);
        const GstVideoFormatInfo* layout = info.finfo;
        for (int plane = 0; plane < picture.planeCount; ++plane) {
            picture.planes[plane] =
                static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, plane));
            picture.strides[plane] = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, plane);
            // A plane is as high as the colour components it holds.
            for (guint component = 0; component < GST_VIDEO_FORMAT_INFO_N_COMPONENTS(layout);
                 ++component) {
                // The first component found in the plane is enough. In NV12 at 320 by 240, plane 0
                // holds the luma with 240 rows, and plane 1 holds both chroma components, each 120
                // rows high.
                if (GST_VIDEO_FORMAT_INFO_PLANE(layout, component) != guint(plane)) continue;
                picture.planeRows[plane] = GST_VIDEO_FRAME_COMP_HEIGHT(&frame, component);
                break;
            }
        }
        // A range or matrix the caps leave unknown yields false here and in the next line.
        picture.fullRange = info.colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255;
        picture.highDefinitionColours = info.colorimetry.matrix == GST_VIDEO_COLOR_MATRIX_BT709;
        const GstClockTime time = GST_BUFFER_PTS(buffer);
        // Nanoseconds become microseconds, 40000000 giving 40000; a buffer without a time gives
        // -1.
        picture.timeUs = GST_CLOCK_TIME_IS_VALID(time) ? int64_t(time / 1000) : -1;
        picture.carriedOut = carriedOut;
        // The planes point into the mapped buffer, so the receiver must copy what it wants to keep
        // before it returns.
        receive(context, picture);
        gst_video_frame_unmap(&frame);
    }
    gst_sample_unref(sample);
    return mapped;
}

} // namespace korvane
