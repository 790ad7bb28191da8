#pragma once
// GstVideoOutput: where a clip's frames leave its pipeline. A bin of a
// converter and scaler and an app sink: the streaming thread converts each
// frame into the show's pixel format at the size it is shown at, so the GUI
// thread only copies it onto the screen. Only the newest frame is kept;
// frames the GUI thread has not taken by the next one are dropped, never
// queued.

#include <gst/gst.h>

#include <functional>
#include <memory>
#include <mutex>

#include "platform/gst_video_frame.h"
#include "sound/media_player.h"

namespace glimmora {

class GstVideoOutput {
  public:
    // onSize: the clip's own size, when its decoder says it (again at a
    // change); onFrame: a new frame waits. Both are called from streaming
    // threads, and must not call back into the output.
    GstVideoOutput(std::function<void(VideoSize)> onSize, std::function<void()> onFrame);
    ~GstVideoOutput();
    GstVideoOutput(const GstVideoOutput&) = delete;
    GstVideoOutput& operator=(const GstVideoOutput&) = delete;

    // The bin to give the pipeline as its video sink (null when GStreamer
    // lacks an element of it); the pipeline takes it over.
    GstElement* bin() const { return bin_; }
    // The size frames are delivered at; empty: the clip's own size.
    void setFrameSize(VideoSize size);
    // The newest frame, once; null when none came since the last call.
    std::unique_ptr<GstVideoFrameImage> takeFrame();

  private:
    static GstFlowReturn onNewSample(GstElement* sink, gpointer self);
    static GstPadProbeReturn onCapsEvent(GstPad* pad, GstPadProbeInfo* info, gpointer self);

    std::function<void(VideoSize)> onSize_;
    std::function<void()> onFrame_;
    GstElement* bin_ = nullptr;
    GstElement* sizeFilter_ = nullptr;
    std::mutex mutex_;
    GstSample* newest_ = nullptr;  // guarded by mutex_
};

}  // namespace glimmora
