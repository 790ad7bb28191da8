/*
 * Prerolls a file in a playbin pipeline that ends in fake sinks, then reads the stream counts,
 * duration and first frame while it is paused. probe builds the pipeline and waits for it; frameOf
 * copies the sample held by the sink named frames into a bitmap. These reads come after the wait
 * and before the return to NULL, which drops what the sinks hold. A failure shows only as a
 * MediaInfo whose playable was never set.
 */
#include "platform/gst_media_probe.h"

#include <gst/gst.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

namespace glimmora {

namespace {

// A file that has not decoded its first data by then is taken as unplayable.
constexpr GstClockTime kPrerollTimeout = 5 * GST_SECOND;

// playbin's flags: decode video and audio, nothing else (no subtitles, no
// visualisation); the values of GstPlayFlags.
constexpr guint kPlayVideoAndAudio = 0x1 | 0x2;

struct ElementUnref {
    void operator()(GstElement* element) const { gst_object_unref(element); }
};
using ElementPtr = std::unique_ptr<GstElement, ElementUnref>;

struct SampleUnref {
    void operator()(GstSample* sample) const { gst_sample_unref(sample); }
};
using SamplePtr = std::unique_ptr<GstSample, SampleUnref>;

// The frame held by a prerolled sink converted to BGRA (one Pixel each).
Bitmap32 frameOf(GstSample* sample, VideoSize& size) {
    Bitmap32 frame;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer || gst_caps_get_size(caps) == 0) return frame;
    int width = 0, height = 0;
    const GstStructure* format = gst_caps_get_structure(caps, 0);
    if (!gst_structure_get_int(format, "width", &width) ||
        !gst_structure_get_int(format, "height", &height) || width <= 0 || height <= 0)
        return frame;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return frame;
    const size_t rowBytes = size_t(width) * sizeof(Pixel);
    // The stride is worked out from the buffer's size: a 1920 by 1080 BGRA frame maps 8294400
    // bytes, so 7680 a row, equal to rowBytes. A buffer too small for full rows gives a shorter
    // stride, and the frame stays empty.
    const size_t stride = map.size / size_t(height);
    if (stride >= rowBytes) {
        frame.setSize(width, height);
        for (int y = 0; y < height; ++y) {
            std::memcpy(frame.row(y), map.data + size_t(y) * stride, rowBytes);
            // Clips are opaque whatever the converter left in the alpha byte.
            for (Pixel& p : std::span<Pixel>(frame.row(y), size_t(width))) p |= kOpaqueBlack;
        }
        size = {width, height};
    }
    gst_buffer_unmap(buffer, &map);
    return frame;
}

}  // namespace

MediaInfo GstMediaProbe::probe(const std::string& path) {
    MediaInfo info;
    gst_init(nullptr, nullptr);
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    g_clear_error(&error);
    if (!uri) return info;
    ElementPtr playbin(gst_element_factory_make("playbin", nullptr));
    // The factory returns a floating reference; sinking it makes it the one ElementPtr releases.
    if (playbin) gst_object_ref_sink(playbin.get());
    GstElement* audioSink = gst_element_factory_make("fakesink", nullptr);
    GstElement* videoSink = gst_parse_bin_from_description(
        "videoconvert ! video/x-raw,format=BGRA ! fakesink name=frames enable-last-sample=true",
        TRUE, &error);
    g_clear_error(&error);
    if (!playbin || !audioSink || !videoSink) {
        if (audioSink) gst_object_unref(audioSink);
        if (videoSink) gst_object_unref(videoSink);
        g_free(uri);
        return info;
    }
    // playbin takes over both floating sinks here and releases them with itself; until then the
    // early return above has to.
    g_object_set(playbin.get(), "uri", uri, "audio-sink", audioSink, "video-sink", videoSink,
                 "flags", kPlayVideoAndAudio, nullptr);
    g_free(uri);
    gst_element_set_state(playbin.get(), GST_STATE_PAUSED);
    // The change to PAUSED is asynchronous: running out of time returns ASYNC and an error
    // FAILURE, and neither counts as playable.
    const GstStateChangeReturn prerolled =
        gst_element_get_state(playbin.get(), nullptr, nullptr, kPrerollTimeout);
    gint videoStreams = 0, audioStreams = 0;
    g_object_get(playbin.get(), "n-video", &videoStreams, "n-audio", &audioStreams, nullptr);
    if (prerolled == GST_STATE_CHANGE_SUCCESS && videoStreams + audioStreams > 0) {
        info.playable = true;
        gint64 duration = 0;
        // Nanoseconds become milliseconds, 2500000000 giving 2500. An unknown duration leaves
        // durationMs as it was, and the file still counts as playable.
        if (gst_element_query_duration(playbin.get(), GST_FORMAT_TIME, &duration) && duration > 0)
            info.durationMs = uint32_t(std::min<gint64>(duration / GST_MSECOND, UINT32_MAX));
        if (videoStreams > 0) {
            ElementPtr frames(gst_bin_get_by_name(GST_BIN(videoSink), "frames"));
            GstSample* sample = nullptr;
            if (frames) g_object_get(frames.get(), "last-sample", &sample, nullptr);
            // The temporary SamplePtr lives until this statement ends, so the sample outlasts the
            // copy.
            if (sample) info.firstFrame = frameOf(SamplePtr(sample).get(), info.size);
        }
    }
    // GStreamer requires the NULL state before an element's last reference goes, as it does when
    // playbin leaves scope.
    gst_element_set_state(playbin.get(), GST_STATE_NULL);
    return info;
}

}  // namespace glimmora
