#include "platform/video_frame_pool.h"

#include <algorithm>

namespace glimmora {

namespace {

// Images kept for reuse; more are made when the GUI thread falls behind, and
// not kept.
constexpr size_t kPooledImages = 3;

}  // namespace

std::shared_ptr<QImage> VideoFramePool::take(int width, int height) {
    std::lock_guard lock(mutex_);
    // Images of another size (the clip placed anew) are of no more use.
    std::erase_if(images_, [&](const std::shared_ptr<QImage>& image) {
        return image.use_count() == 1 && image->size() != QSize(width, height);
    });
    for (const std::shared_ptr<QImage>& image : images_)
        if (image.use_count() == 1) return image;
    auto image = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
    if (image->isNull()) return nullptr;
    if (images_.size() < kPooledImages) images_.push_back(image);
    return image;
}

}  // namespace glimmora
