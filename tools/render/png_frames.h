#pragma once
// The frames of glimmora-render show as PNG files, written by a pool of worker
// threads with fast compression while the show goes on. Each frame is copied
// out of the screen when it is handed over, so the show may paint on at once.
// A frame for a millisecond that already has one replaces it (the file shows
// the screen at that millisecond's end): a frame is only queued for writing
// once a later millisecond's frame arrives, or at finish().

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/bitmap32.h"
#include "core/bitmap_pool.h"
#include "tools/render/frame_sink.h"

namespace glimmora::render {

class PngFrameWriter final : public FrameSink {
  public:
    // threads 0: one per processor.
    PngFrameWriter(std::string folder, unsigned threads = 0);
    // Finishes like finish().
    ~PngFrameWriter() override;
    PngFrameWriter(const PngFrameWriter&) = delete;
    PngFrameWriter& operator=(const PngFrameWriter&) = delete;

    // The screen as frame "frame-<milliseconds>.png". Milliseconds never go back.
    void frame(const Bitmap32& screen, uint64_t milliseconds) override;
    // Writes every frame handed over and waits for the files. False when any file
    // could not be written.
    bool finish() override;
    // Files handed over so far, one per millisecond.
    int count() const override { return count_; }

  private:
    struct Frame {
        uint64_t milliseconds = 0;
        Bitmap32 pixels;
    };
    void queue(Frame frame);
    void work();

    std::string folder_;
    BitmapPool pool_;
    std::optional<Frame> latest_;  // the newest frame, not yet queued
    int count_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Frame> queue_;
    size_t maxQueued_;
    int writing_ = 0;
    bool failed_ = false;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace glimmora::render
