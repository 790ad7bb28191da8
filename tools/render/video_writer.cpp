/*
 * Encodes a run of bitmaps into a video file through a GStreamer pipeline fed by an appsrc. open
 * builds and starts the pipeline, frame copies each picture into it with a time worked out from
 * count_, and finish ends the stream and waits for the muxer. failed_ and finished_ both make
 * frame ignore further pictures, and failed_ also decides what finish returns. The destructor
 * calls finish, so a writer that is simply dropped still completes its file.
 */
#include "tools/render/video_writer.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <cstdio>
#include <cstring>

#include "tools/render/video_format.h"

namespace glimmora::render {

namespace {

// Encoder and muxer by format; the encoders are set for speed, as an author
// wants to see the show soon.
const char* encoderFor(VideoFormat format) {
    switch (format) {
        case VideoFormat::Mp4:
            return "x264enc speed-preset=superfast ! mp4mux";
        case VideoFormat::WebM:
            return "vp8enc deadline=1 cpu-used=8 ! webmmux";
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<VideoWriter> VideoWriter::open(const std::string& path, VideoFormat format,
                                               int width, int height, double fps,
                                               std::string& error) {
    const char* encoder = encoderFor(format);
    // I420 keeps one colour sample for each two by two pixels, which is why odd sizes are refused.
    if (width % 2 != 0 || height % 2 != 0) {
        error = "a video needs an even width and height";
        return nullptr;
    }
    gst_init(nullptr, nullptr);
    int numerator = 0, denominator = 0;
    // Caps hold the rate as a fraction, and the frame times are computed from the same two
    // numbers: 12.5 becomes 25/2.
    gst_util_double_to_fraction(fps, &numerator, &denominator);
    // The file name is a property set below, never part of the pipeline text.
    const std::string description =
        "appsrc name=source format=time is-live=false block=true max-bytes=" +
        std::to_string(int64_t(width) * height * 4 * 8) +
        " ! videoconvert ! video/x-raw,format=I420 ! " + encoder + " ! filesink name=file";
    // The max-bytes in the text holds eight frames of four bytes a pixel, 66355200 for 1920 by
    // 1080. The product is taken in 64 bits because large sizes would overflow an int.
    GError* parseError = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &parseError);
    if (!pipeline || parseError) {
        error = parseError ? parseError->message : "cannot make the encoding pipeline";
        if (parseError) g_error_free(parseError);
        if (pipeline) gst_object_unref(pipeline);
        return nullptr;
    }
    // Looking an element up by name gives a reference of its own. The one to the source passes to
    // the writer, which drops it in its destructor; the one to the file is dropped as soon as the
    // name is set.
    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
    GstElement* file = gst_bin_get_by_name(GST_BIN(pipeline), "file");
    g_object_set(file, "location", path.c_str(), nullptr);
    gst_object_unref(file);
    // Bitmap32 pixels are 32-bit ARGB words, in memory blue, green, red, alpha.
    GstCaps* caps = gst_caps_new_simple(
        "video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, width, "height",
        G_TYPE_INT, height, "framerate", GST_TYPE_FRACTION, numerator, denominator, nullptr);
    gst_app_src_set_caps(GST_APP_SRC(source), caps);
    gst_caps_unref(caps);
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        error = "the encoding pipeline does not start (cannot write " + path + "?)";
        gst_object_unref(source);
        gst_object_unref(pipeline);
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<VideoWriter>(new VideoWriter(pipeline, source, numerator, denominator));
}

VideoWriter::VideoWriter(GstElement* pipeline, GstElement* source, int fpsNumerator,
                         int fpsDenominator)
    : pipeline_(pipeline),
      source_(source),
      fpsNumerator_(fpsNumerator),
      fpsDenominator_(fpsDenominator) {}

VideoWriter::~VideoWriter() {
    finish();
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(source_);
    gst_object_unref(pipeline_);
}

// Timestamps from the frame number, so that rounding never accumulates.
uint64_t VideoWriter::frameTime(int frame) const {
    // Frame times are n * denominator / numerator seconds, rounded down: at 30/1, frame 1 is at
    // 33333333 ns and frame 3 at exactly 100000000. The scale function keeps the product from
    // overflowing.
    return gst_util_uint64_scale(uint64_t(frame), GST_SECOND * uint64_t(fpsDenominator_),
                                 uint64_t(fpsNumerator_));
}

uint64_t VideoWriter::durationNanoseconds() const {
    // The start of the frame that would come next is the end of the last one, and 0 when there are
    // none.
    return frameTime(count_);
}

void VideoWriter::frame(const Bitmap32& screen, uint64_t) {
    if (finished_ || failed_) return;
    // The screen has to be of the size given to open, as the caps announced that size for every
    // buffer.
    const size_t bytes = screen.pixelCount() * sizeof(Pixel);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    gst_buffer_fill(buffer, 0, screen.bits(), bytes);
    GST_BUFFER_PTS(buffer) = frameTime(count_);
    // Taken as a difference, so that frames meet without gaps or overlaps even where a rate does
    // not divide a second evenly.
    GST_BUFFER_DURATION(buffer) = frameTime(count_ + 1) - frameTime(count_);
    // The source takes the buffer; it blocks while the encoder is behind.
    if (gst_app_src_push_buffer(GST_APP_SRC(source_), buffer) != GST_FLOW_OK) failed_ = true;
    ++count_;
}

bool VideoWriter::finish() {
    // A second call, such as the destructor's after an explicit finish, only repeats the first
    // result.
    if (finished_) return !failed_;
    finished_ = true;
    gst_app_src_end_of_stream(GST_APP_SRC(source_));
    GstBus* bus = gst_element_get_bus(pipeline_);
    // Waits without a time limit. The end message comes once the last frames have passed through
    // the encoder and the muxer into the file; an error ends the wait too.
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, GST_CLOCK_TIME_NONE, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        std::fprintf(stderr, "glimmora-render: video: %s\n", error ? error->message : "error");
        if (error) g_error_free(error);
        failed_ = true;
    }
    if (message) gst_message_unref(message);
    gst_object_unref(bus);
    // Going to the null state closes the file, so it can be opened for reading as soon as finish
    // returns.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    return !failed_;
}

}  // namespace glimmora::render
