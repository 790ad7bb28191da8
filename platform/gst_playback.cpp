#include "platform/gst_playback.h"

#include <gst/pbutils/missing-plugins.h>

#include <atomic>

#include "platform/gst_audio_sink.h"
#include "platform/media_library_threads.h"

namespace glimmora {

namespace {

// playbin's flags (GstPlayFlags): video, audio, and the volume (muting) done
// in the pipeline, not by the sound server's stream; no subtitles, no
// visualisation.
constexpr guint kPlayVideo = 0x1;
constexpr guint kPlayAudio = 0x2;
constexpr guint kSoftVolume = 0x10;

// How long a pipeline restarted in the middle of a file may take to decode
// its first data before it is moved there.
constexpr GstClockTime kPrerollWait = 5 * GST_SECOND;

std::atomic<int> pipelinesAlive{0};

bool isWithin(GstObject* object, GstElement* ancestor) {
    return object && ancestor &&
           (object == GST_OBJECT(ancestor) ||
            gst_object_has_as_ancestor(object, GST_OBJECT(ancestor)));
}

}  // namespace

GstPlayback::GstPlayback(const std::string& path, SoundRoute route, MediaRole role, bool muted,
                         EventSink events)
    : events_(std::move(events)), route_(route) {
    gst_init(nullptr, nullptr);
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    g_clear_error(&error);
    GstElement* playbin = uri ? gst_element_factory_make("playbin", nullptr) : nullptr;
    if (!playbin) {
        g_free(uri);
        return;
    }
    gst_object_ref_sink(playbin);
    guint flags = kPlayAudio | kSoftVolume;
    video_ = std::make_unique<GstVideoOutput>(
        [this](VideoSize size) { events_({PlaybackEvent::Kind::Size, {}, false, size}); },
        [this] { events_({PlaybackEvent::Kind::Frame, {}, false, {}}); });
    if (video_->bin()) {
        g_object_set(playbin, "video-sink", video_->bin(), nullptr);
        flags |= kPlayVideo;
    }
    audioSink_ = makeAudioSink(route, role);
    if (audioSink_) g_object_set(playbin, "audio-sink", audioSink_, nullptr);
    g_object_set(playbin, "uri", uri, "flags", flags, "mute", gboolean(muted), nullptr);
    g_free(uri);
    pipeline_ = playbin;
    ++pipelinesAlive;
    g_object_weak_ref(G_OBJECT(playbin), [](gpointer, GObject*) { --pipelinesAlive; }, nullptr);
    limitSynthesizerThreads(playbin);
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(bus, onBusMessage, this, nullptr);
    gst_object_unref(bus);
}

GstPlayback::~GstPlayback() {
    if (!pipeline_) return;
    // Joins the streaming threads: nothing of the file runs after this.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(pipeline_);
}

int GstPlayback::livePipelines() {
    return pipelinesAlive;
}

void GstPlayback::playFromStart() {
    if (!pipeline_) {
        events_({PlaybackEvent::Kind::Failed, "no pipeline", false, {}});
        return;
    }
    // Played again: back to the start; a file that cannot seek (or has not
    // decoded anything yet) starts over from its first byte.
    if (started_ &&
        !gst_element_seek_simple(pipeline_, GST_FORMAT_TIME,
                                 GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0))
        gst_element_set_state(pipeline_, GST_STATE_READY);
    started_ = true;
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        events_({PlaybackEvent::Kind::Failed, "the pipeline does not start", false, {}});
}

void GstPlayback::playFrom(gint64 position) {
    if (!pipeline_ || position <= 0) {
        playFromStart();
        return;
    }
    started_ = true;
    gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    if (gst_element_get_state(pipeline_, nullptr, nullptr, kPrerollWait) ==
        GST_STATE_CHANGE_SUCCESS)
        gst_element_seek_simple(pipeline_, GST_FORMAT_TIME,
                                GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                position);
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        events_({PlaybackEvent::Kind::Failed, "the pipeline does not start", false, {}});
}

gint64 GstPlayback::position() const {
    gint64 position = -1;
    if (!pipeline_ || !gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position)) return -1;
    return position;
}

void GstPlayback::setMuted(bool muted) {
    if (pipeline_) g_object_set(pipeline_, "mute", gboolean(muted), nullptr);
}

void GstPlayback::setFrameSize(VideoSize size) {
    if (video_) video_->setFrameSize(size);
}

std::shared_ptr<const QImage> GstPlayback::takeFrame() {
    return video_ ? video_->takeFrame() : nullptr;
}

GstBusSyncReply GstPlayback::onBusMessage(GstBus*, GstMessage* message, gpointer self) {
    static_cast<GstPlayback*>(self)->handle(message);
    // A synchronous handler that drops a message releases it: each holds its
    // source (an element, the pipeline), which would otherwise never go.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void GstPlayback::handle(GstMessage* message) {
    using Kind = PlaybackEvent::Kind;
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
            events_({Kind::Ended, {}, false, {}});
            break;
        case GST_MESSAGE_ASYNC_DONE:
            if (GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline_))
                events_({Kind::Prerolled, {}, false, {}});
            break;
        case GST_MESSAGE_ERROR: {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            const std::string text = error && error->message ? error->message : "";
            g_clear_error(&error);
            // The sound server's sink fails when the server goes away: the
            // file goes on elsewhere (GstMediaPlayer), it is not broken.
            if (route_ == SoundRoute::Device && isWithin(GST_MESSAGE_SRC(message), audioSink_))
                events_({Kind::SoundLost, text, false, {}});
            else
                events_({Kind::Failed, text, false, {}});
            break;
        }
        case GST_MESSAGE_ELEMENT:
            if (gst_is_missing_plugin_message(message)) {
                gchar* description = gst_missing_plugin_message_get_description(message);
                events_({Kind::Failed, description ? description : "", true, {}});
                g_free(description);
            }
            break;
        default:
            break;
    }
}

}  // namespace glimmora
