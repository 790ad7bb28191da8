#pragma once
// VideoFramePool: the few images a clip's frames are converted into, reused
// from frame to frame. A frame is in use while the panel shows it or waits
// to show it, and while the next one is converted: three images at most in
// steady state. Fresh images of a frame's size would cost their page faults
// at every frame (tens of milliseconds at 1080p).

#include <QImage>
#include <memory>
#include <mutex>
#include <vector>

namespace glimmora {

class VideoFramePool {
  public:
    // An RGB32 image of width x height that nobody else holds; a new one
    // when none of the pool's is free. Any thread.
    std::shared_ptr<QImage> take(int width, int height);

  private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<QImage>> images_;
};

}  // namespace glimmora
