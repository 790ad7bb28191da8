#include "platform/gst_video_output.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <string>

#include "platform/gst_frame_conversion.h"

namespace glimmora {

namespace {

// One element converting and scaling in one pass where GStreamer has it
// (1.22 and later), else the scaler and the converter.
GstElement* makeConverter(GstBin* bin, GstElement** last) {
    if (GstElement* both = gst_element_factory_make("videoconvertscale", nullptr)) {
        gst_bin_add(bin, both);
        *last = both;
        return both;
    }
    GstElement* scale = gst_element_factory_make("videoscale", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    if (!scale || !convert) {
        if (scale) gst_object_unref(scale);
        if (convert) gst_object_unref(convert);
        return nullptr;
    }
    gst_bin_add_many(bin, scale, convert, nullptr);
    gst_element_link(scale, convert);
    *last = convert;
    return scale;
}

GstCaps* frameCaps(VideoSize size) {
    GstCaps* caps = gst_caps_from_string(
        (std::string("video/x-raw, format=") + kConvertibleVideoFormats).c_str());
    if (!size.isEmpty())
        // Square pixels at exactly this size: the clip is stretched into it.
        gst_caps_set_simple(caps, "width", G_TYPE_INT, size.width, "height", G_TYPE_INT,
                            size.height, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    return caps;
}

}  // namespace

GstVideoOutput::GstVideoOutput(std::function<void(VideoSize)> onSize, std::function<void()> onFrame)
    : onSize_(std::move(onSize)), onFrame_(std::move(onFrame)) {
    GstElement* bin = gst_bin_new(nullptr);
    GstElement* last = nullptr;
    GstElement* first = makeConverter(GST_BIN(bin), &last);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!first || !filter || !sink) {
        if (filter) gst_object_unref(filter);
        if (sink) gst_object_unref(sink);
        gst_object_unref(bin);
        return;
    }
    GstCaps* caps = frameCaps({});
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    // One frame at a time, paced by the clock; a late GUI thread gets the
    // newest frame, not a queue of old ones.
    g_object_set(sink, "max-buffers", 1u, "drop", TRUE, "sync", TRUE, "emit-signals", TRUE,
                 nullptr);
    g_signal_connect(sink, "new-sample", G_CALLBACK(onNewSample), this);
    gst_bin_add_many(GST_BIN(bin), filter, sink, nullptr);
    gst_element_link_many(last, filter, sink, nullptr);
    GstPad* input = gst_element_get_static_pad(first, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", input));
    // The clip's own size, as its decoder gives it, before any scaling.
    gst_pad_add_probe(input, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, onCapsEvent, this, nullptr);
    gst_object_unref(input);
    bin_ = bin;
    sizeFilter_ = filter;
}

GstVideoOutput::~GstVideoOutput() = default;

void GstVideoOutput::setFrameSize(VideoSize size) {
    if (!sizeFilter_) return;
    GstCaps* caps = frameCaps(size);
    // The filter asks the converter to negotiate the new size with its next frame.
    g_object_set(sizeFilter_, "caps", caps, nullptr);
    gst_caps_unref(caps);
}

std::shared_ptr<const QImage> GstVideoOutput::takeFrame() {
    std::lock_guard lock(mutex_);
    return std::move(newest_);
}

GstFlowReturn GstVideoOutput::onNewSample(GstElement* sink, gpointer self) {
    auto* output = static_cast<GstVideoOutput*>(self);
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (!sample) return GST_FLOW_OK;
    int width = 0, height = 0;
    std::shared_ptr<QImage> image;
    if (videoFrameSize(sample, &width, &height)) image = output->pool_.take(width, height);
    const bool converted = image && convertVideoFrame(sample, *image);
    gst_sample_unref(sample);
    if (!converted) return GST_FLOW_OK;  // a frame that cannot be shown is skipped
    bool waiting = false;
    {
        std::lock_guard lock(output->mutex_);
        waiting = output->newest_ != nullptr;
        output->newest_ = std::move(image);
    }
    // A frame not yet taken has been announced already.
    if (!waiting) output->onFrame_();
    return GST_FLOW_OK;
}

GstPadProbeReturn GstVideoOutput::onCapsEvent(GstPad*, GstPadProbeInfo* info, gpointer self) {
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_CAPS) return GST_PAD_PROBE_OK;
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    GstVideoInfo video;
    if (caps && gst_video_info_from_caps(&video, caps) && GST_VIDEO_INFO_WIDTH(&video) > 0 &&
        GST_VIDEO_INFO_HEIGHT(&video) > 0)
        static_cast<GstVideoOutput*>(self)->onSize_(
            {GST_VIDEO_INFO_WIDTH(&video), GST_VIDEO_INFO_HEIGHT(&video)});
    return GST_PAD_PROBE_OK;
}

}  // namespace glimmora
