/*
 * Runs a GStreamer pipeline that turns one file into float samples and sums them onto a caller's
 * buffer. The constructor starts the pipeline, which decodes on threads of its own; addTo uses up
 * pending_ and has pull refill it from the sink. Once ended_ is set, by a failed start or by pull
 * finding no more samples, it stays set and addTo adds nothing more.
 */
#include "tools/render/sound_decoder.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <algorithm>
#include <cstring>

namespace glimmora::render {

SoundDecoder::SoundDecoder(const std::string& path) {
    gst_init(nullptr, nullptr);
    // sync=false hands samples over as fast as they are asked for, not at playing speed.
    // max-buffers=16 makes the decoder wait for the reader, so a long file is not held in memory
    // whole.
    const std::string description =
        "filesrc name=file ! decodebin ! audioconvert ! audioresample ! "
        "audio/x-raw,format=F32LE,layout=interleaved,rate=" +
        std::to_string(kRate) + ",channels=" + std::to_string(kChannels) +
        " ! appsink name=sink sync=false max-buffers=16";
    GError* error = nullptr;
    pipeline_ = gst_parse_launch(description.c_str(), &error);
    if (!pipeline_ || error) {
        if (error) g_error_free(error);
        if (pipeline_) gst_object_unref(pipeline_);
        pipeline_ = nullptr;
        // addTo checks this before calling pull, which cannot work without a pipeline and a sink.
        ended_ = true;
        return;
    }
    GstElement* file = gst_bin_get_by_name(GST_BIN(pipeline_), "file");
    g_object_set(file, "location", path.c_str(), nullptr);
    gst_object_unref(file);
    sink_ = gst_bin_get_by_name(GST_BIN(pipeline_), "sink");
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        ended_ = true;
}

SoundDecoder::~SoundDecoder() {
    // GStreamer wants an element back in the null state before its last reference goes.
    if (pipeline_) gst_element_set_state(pipeline_, GST_STATE_NULL);
    if (sink_) gst_object_unref(sink_);
    if (pipeline_) gst_object_unref(pipeline_);
}

bool SoundDecoder::pull() {
    GstBus* bus = gst_element_get_bus(pipeline_);
    GstSample* sample = nullptr;
    // A file that fails to decode never ends its stream: its error ends it.
    while (!sample && !gst_app_sink_is_eos(GST_APP_SINK(sink_))) {
        sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), 100 * GST_MSECOND);
        if (sample) break;
        GstMessage* error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
        if (error) {
            gst_message_unref(error);
            break;
        }
    }
    gst_object_unref(bus);
    if (!sample) return false;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        pending_.resize(map.size / sizeof(float));
        std::memcpy(pending_.data(), map.data, pending_.size() * sizeof(float));
        gst_buffer_unmap(buffer, &map);
    } else {
        // A buffer that cannot be read counts as an empty one: addTo finds nothing pending and
        // pulls again.
        pending_.clear();
    }
    used_ = 0;
    gst_sample_unref(sample);
    return true;
}

size_t SoundDecoder::addTo(float* mix, size_t frames) {
    size_t added = 0;
    while (added < frames && !ended_) {
        if (used_ == pending_.size()) {
            if (!pull()) ended_ = true;
            continue;
        }
        // Counts samples, but in whole frames. With 2048 samples pending and 600 frames still
        // wanted, min(1024, 600) * 2 takes 1200 and leaves 848 for the next call.
        const size_t count =
            std::min((pending_.size() - used_) / kChannels, frames - added) * kChannels;
        if (count == 0) {  // a stray partial frame
            used_ = pending_.size();
            continue;
        }
        float* to = mix + added * kChannels;
        for (size_t i = 0; i < count; ++i) to[i] += pending_[used_ + i];
        used_ += count;
        added += count / kChannels;
    }
    return added;
}

}  // namespace glimmora::render
