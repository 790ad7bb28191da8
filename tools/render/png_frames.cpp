#include "tools/render/png_frames.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>

#include "core/blit.h"
#include "platform/qt_bitmap.h"

namespace glimmora::render {

namespace {

// Qt's PNG quality 80 is zlib level 1: the fastest compression that still
// compresses (the default level makes writing most of the cost of a show).
constexpr int kFastPngQuality = 80;

}  // namespace

PngFrameWriter::PngFrameWriter(std::string folder, unsigned threads) : folder_(std::move(folder)) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // A few frames per worker in flight, so that the show never waits on one
    // slow file and memory stays bounded.
    maxQueued_ = 2 * size_t(threads);
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

PngFrameWriter::~PngFrameWriter() {
    finish();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void PngFrameWriter::frame(const Bitmap32& screen, uint64_t milliseconds) {
    if (!latest_ || latest_->milliseconds != milliseconds) {
        if (latest_) queue(std::move(*latest_));
        latest_ = Frame{milliseconds, pool_.acquire(screen.width(), screen.height())};
        ++count_;
    }
    copyRect(latest_->pixels, screen.bounds(), screen, screen.bounds());
}

void PngFrameWriter::queue(Frame frame) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queue_.size() < maxQueued_; });
    queue_.push_back(std::move(frame));
    changed_.notify_all();
}

bool PngFrameWriter::finish() {
    if (latest_) {
        queue(std::move(*latest_));
        latest_.reset();
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queue_.empty() && writing_ == 0; });
    return !failed_;
}

void PngFrameWriter::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        Frame frame = std::move(queue_.front());
        queue_.pop_front();
        ++writing_;
        changed_.notify_all();  // room in the queue
        lock.unlock();

        char name[64];
        std::snprintf(name, sizeof name, "/frame-%09llu.png",
                      static_cast<unsigned long long>(frame.milliseconds));
        const std::string path = folder_ + name;
        const bool ok =
            imageView(frame.pixels).save(QString::fromStdString(path), "PNG", kFastPngQuality);
        if (!ok) std::fprintf(stderr, "glimmora-render: cannot write %s\n", path.c_str());
        pool_.release(std::move(frame.pixels));

        lock.lock();
        --writing_;
        failed_ = failed_ || !ok;
        changed_.notify_all();
    }
}

}  // namespace glimmora::render
