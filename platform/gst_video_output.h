#pragma once
// GstVideoOutput: where a clip's frames leave its pipeline. A bin of a
// scaler (GStreamer's converter, which scales 4:2:0 frames as they are and
// converts only other formats) and an app sink, whose streaming thread turns
// each frame into the show's pixel format at the size it is shown at
// (platform/gst_frame_conversion.h), into one of a few reused images: the GUI
// thread only copies it onto the screen. Only the newest frame is kept;
// frames the GUI thread has not taken by the next one are dropped, never
// queued.

#include <gst/gst.h>

#include <functional>
#include <memory>
#include <mutex>

#include <QImage>

#include "platform/video_frame_pool.h"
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
    std::shared_ptr<const QImage> takeFrame();

  private:
    static GstFlowReturn onNewSample(GstElement* sink, gpointer self);
    static GstPadProbeReturn onCapsEvent(GstPad* pad, GstPadProbeInfo* info, gpointer self);

    std::function<void(VideoSize)> onSize_;
    std::function<void()> onFrame_;
    GstElement* bin_ = nullptr;
    GstElement* sizeFilter_ = nullptr;
    VideoFramePool pool_;
    std::mutex mutex_;
    std::shared_ptr<const QImage> newest_;  // guarded by mutex_
};

}  // namespace glimmora
