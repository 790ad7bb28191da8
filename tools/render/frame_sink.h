#pragma once
// Where glimmora-render show sends the frames of a show: PNG files
// (png_frames.h) or a video file (video_writer.h). Frames arrive in order of
// their virtual milliseconds; the screen may change as soon as frame() returns.

#include <cstdint>

#include "core/bitmap32.h"

namespace glimmora::render {

class FrameSink {
  public:
    virtual ~FrameSink() = default;
    virtual void frame(const Bitmap32& screen, uint64_t milliseconds) = 0;
    // Everything handed over is written; false when some of it could not be.
    virtual bool finish() = 0;
    // Frames handed over so far.
    virtual int count() const = 0;
};

}  // namespace glimmora::render
