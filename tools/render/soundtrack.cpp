/*
 * Remuxes a finished video file together with freshly encoded sound in a single GStreamer
 * pipeline. writeWithSoundtrack builds the pipeline from text, fills in the file names and the
 * sample format, and starts it. pushTrack then feeds it blocks from a SoundtrackMixer until the
 * track is done, after which the bus is watched for the end of the whole stream. Errors of the
 * running pipeline arrive as bus messages, which failed turns into text.
 */
#include "tools/render/soundtrack.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <cstring>

#include "tools/render/soundtrack_mixer.h"

namespace glimmora::render {

namespace {

// The video stream out of the file, the sound's encoder, and the muxer both go to.
const char* pipelineFor(VideoFormat format) {
    // The names video, file and sound are looked up by writeWithSoundtrack, so both texts need
    // them. The queues give picture and sound a thread each; the muxer takes from both by time,
    // and without them one branch waiting at the muxer could hold up the other.
    switch (format) {
        case VideoFormat::Mp4:
            return "filesrc name=video ! qtdemux name=demux demux.video_0 ! queue ! h264parse ! "
                   "mp4mux name=mux ! filesink name=file "
                   "appsrc name=sound ! audioconvert ! avenc_aac ! queue ! mux.";
        case VideoFormat::WebM:
            return "filesrc name=video ! matroskademux name=demux demux.video_0 ! queue ! "
                   "webmmux name=mux ! filesink name=file "
                   "appsrc name=sound ! audioconvert ! opusenc ! queue ! mux.";
    }
    return nullptr;
}

void setLocation(GstElement* pipeline, const char* name, const std::string& path) {
    GstElement* element = gst_bin_get_by_name(GST_BIN(pipeline), name);
    g_object_set(element, "location", path.c_str(), nullptr);
    gst_object_unref(element);
}

// The pipeline's error, if it has posted one (waits for the end when wait is set).
bool failed(GstElement* pipeline, bool wait, std::string& error) {
    GstBus* bus = gst_element_get_bus(pipeline);
    // Popping with a filter discards the messages before the match. The check without waiting
    // therefore suits only the time before the stream is ended, when no end message can be lost to
    // it.
    GstMessage* message =
        wait ? gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE,
                                          GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))
             : gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    bool isError = false;
    if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* gerror = nullptr;
        gst_message_parse_error(message, &gerror, nullptr);
        error = gerror ? gerror->message : "the sound could not be added";
        if (gerror) g_error_free(gerror);
        isError = true;
    }
    if (message) gst_message_unref(message);
    gst_object_unref(bus);
    return isError;
}

// Pushes the mixed track into the source, a tenth of a second at a time.
bool pushTrack(GstElement* pipeline, GstAppSrc* source, SoundtrackMixer& mixer,
               std::string& error) {
    constexpr int kRate = SoundDecoder::kRate;
    std::vector<float> block;
    for (;;) {
        const uint64_t first = mixer.position();
        // A block is 4800 frames, the last one shorter if the track does not divide evenly.
        if (!mixer.next(block, kRate / 10)) break;
        const size_t bytes = block.size() * sizeof(float);
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
        gst_buffer_fill(buffer, 0, block.data(), bytes);
        // Timestamps from the frame number, so that rounding never accumulates.
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(first, GST_SECOND, kRate);
        // The duration is the difference of two rounded times, so each buffer ends exactly where
        // the next begins. The second full block starts at frame 4800, or 100000000 ns, and lasts
        // as long again.
        GST_BUFFER_DURATION(buffer) =
            gst_util_uint64_scale(mixer.position(), GST_SECOND, kRate) - GST_BUFFER_PTS(buffer);
        if (gst_app_src_push_buffer(source, buffer) != GST_FLOW_OK ||
            failed(pipeline, false, error))
            return false;
    }
    // Without this the muxer would go on waiting for sound and the file would never be completed.
    gst_app_src_end_of_stream(source);
    return true;
}

}  // namespace

bool writeWithSoundtrack(const std::string& videoOnly, VideoFormat format,
                         const std::vector<SoundClip>& clips, uint64_t durationNanoseconds,
                         const std::string& path, std::string& error) {
    gst_init(nullptr, nullptr);
    GError* parseError = nullptr;
    GstElement* pipeline = gst_parse_launch(pipelineFor(format), &parseError);
    if (!pipeline || parseError) {
        error = parseError ? parseError->message : "cannot make the sound pipeline";
        if (parseError) g_error_free(parseError);
        if (pipeline) gst_object_unref(pipeline);
        return false;
    }
    // The file names are properties, never part of the pipeline text.
    setLocation(pipeline, "video", videoOnly);
    setLocation(pipeline, "file", path);
    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "sound");
    GstCaps* caps =
        gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "F32LE", "layout",
                            G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT, SoundDecoder::kRate,
                            "channels", G_TYPE_INT, SoundDecoder::kChannels, nullptr);
    // With block set, a push waits while the queue is full, which keeps the mixer from running far
    // ahead of the encoder. The limit is 48000 * 2 * 4 = 384000 bytes, one second of sound.
    g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, "block", TRUE, "max-bytes",
                 guint64(SoundDecoder::kRate * SoundDecoder::kChannels * sizeof(float)), nullptr);
    gst_caps_unref(caps);

    bool ok = gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    if (!ok) error = "the sound pipeline does not start (cannot write " + path + "?)";
    // The track is as long as the video, not as the clips: 2.5 seconds give 120000 frames, with
    // silence after the last sound.
    SoundtrackMixer mixer(
        clips, gst_util_uint64_scale(durationNanoseconds, SoundDecoder::kRate, GST_SECOND));
    if (ok) ok = pushTrack(pipeline, GST_APP_SRC(source), mixer, error);
    // The muxer completes the file only when the end of the stream reaches it, so the result is
    // not known before that message or an error arrives.
    if (ok) ok = !failed(pipeline, true, error);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(source);
    gst_object_unref(pipeline);
    return ok;
}

}  // namespace glimmora::render
