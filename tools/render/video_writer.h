#pragma once
// The frames of glimmora-render show as a video file, encoded by GStreamer:
// appsrc, videoconvert (to I420, which every player plays), the encoder, the
// muxer and the file: H.264 in MP4 or VP8 in WebM (video_format.h), no sound
// (soundtrack.h adds it). Frames are pushed in order, one every
// 1/fps seconds of the show; the encoder works on threads of its own while the
// show goes on. Both formats need an even width and height.

#include <memory>
#include <string>

#include "tools/render/frame_sink.h"
#include "tools/render/video_format.h"

// GStreamer's element, declared here so that the Qt code of the tool never sees
// GLib's headers.
struct _GstElement;

namespace glimmora::render {

class VideoWriter final : public FrameSink {
  public:
    // Null, with a reason in error, when the size is odd or the pipeline cannot
    // be made (a GStreamer plugin missing).
    static std::unique_ptr<VideoWriter> open(const std::string& path, VideoFormat format, int width,
                                             int height, double fps, std::string& error);
    ~VideoWriter() override;
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // The screen as the next frame (the milliseconds are those of the fixed rate).
    void frame(const Bitmap32& screen, uint64_t milliseconds) override;
    // Ends the stream and waits until the file is complete.
    bool finish() override;
    int count() const override { return count_; }
    // The length of the frames so far.
    uint64_t durationNanoseconds() const;

  private:
    uint64_t frameTime(int frame) const;
    VideoWriter(_GstElement* pipeline, _GstElement* source, int fpsNumerator, int fpsDenominator);

    _GstElement* pipeline_;
    _GstElement* source_;
    int fpsNumerator_, fpsDenominator_;
    int count_ = 0;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace glimmora::render
