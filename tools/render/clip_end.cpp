#include "tools/render/clip_end.h"

#include <gst/gst.h>

#include <algorithm>

namespace glimmora::render {

namespace {

// The longest a clip may take to be decoded through.
constexpr GstClockTime kDecodeTimeout = 120 * GST_SECOND;

// playbin's flags: picture and sound, each in the decoder's own format (no
// conversion: the frames are only counted).
constexpr guint kVideoAudioNative = 0x1 | 0x2 | 0x20 | 0x40;

// What one sink has seen: the segment its frames are timed in, and the end of
// the latest frame in the playback's running time. Touched only by that
// sink's streaming thread until the pipeline has stopped.
struct StreamEnd {
    GstSegment segment;
    GstClockTime end = 0;
    bool any = false;
};

GstPadProbeReturn watch(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto* stream = static_cast<StreamEnd*>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
            const GstSegment* segment = nullptr;
            gst_event_parse_segment(event, &segment);
            gst_segment_copy_into(segment, &stream->segment);
        }
    } else if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (!GST_BUFFER_PTS_IS_VALID(buffer)) return GST_PAD_PROBE_OK;
        GstClockTime end = GST_BUFFER_PTS(buffer);
        if (GST_BUFFER_DURATION_IS_VALID(buffer)) end += GST_BUFFER_DURATION(buffer);
        const guint64 running = gst_segment_to_running_time(&stream->segment, GST_FORMAT_TIME, end);
        if (running != GST_CLOCK_TIME_NONE) {
            stream->end = std::max<GstClockTime>(stream->end, running);
            stream->any = true;
        }
    }
    return GST_PAD_PROBE_OK;
}

GstElement* watchedSink(StreamEnd& stream) {
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (!sink) return nullptr;
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_segment_init(&stream.segment, GST_FORMAT_TIME);
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(
        pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        watch, &stream, nullptr);
    gst_object_unref(pad);
    return sink;
}

}  // namespace

std::optional<uint32_t> clipEndMs(const std::string& path) {
    gst_init(nullptr, nullptr);
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (!uri) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    StreamEnd picture, sound;
    GstElement* videoSink = watchedSink(picture);
    GstElement* audioSink = watchedSink(sound);
    if (!playbin || !videoSink || !audioSink) {
        g_free(uri);
        for (GstElement* e : {playbin, videoSink, audioSink})
            if (e) gst_object_unref(e);
        return std::nullopt;
    }
    // playbin takes the sinks over.
    g_object_set(playbin, "uri", uri, "video-sink", videoSink, "audio-sink", audioSink, "flags",
                 kVideoAudioNative, nullptr);
    g_free(uri);

    bool ended = false;
    if (gst_element_set_state(playbin, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
        GstBus* bus = gst_element_get_bus(playbin);
        GstMessage* message = gst_bus_timed_pop_filtered(
            bus, kDecodeTimeout, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
        if (message) gst_message_unref(message);
        gst_object_unref(bus);
    }
    // Stopped: the streaming threads are gone and the ends can be read.
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    if (!ended || (!picture.any && !sound.any)) return std::nullopt;
    const GstClockTime end = std::max(picture.end, sound.end);
    return uint32_t(std::min<GstClockTime>((end + GST_MSECOND / 2) / GST_MSECOND, UINT32_MAX));
}

}  // namespace glimmora::render
