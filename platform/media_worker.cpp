#include "platform/media_worker.h"

namespace glimmora {

MediaWorker::MediaWorker() : thread_([this](std::stop_token stop) { run(stop); }) {}

MediaWorker::~MediaWorker() {
    thread_.request_stop();
    thread_.join();
}

void MediaWorker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void MediaWorker::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void MediaWorker::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A stop request ends the thread only once the queue is empty: the
        // pipelines queued for taking down are taken down.
        wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        job();
        job = nullptr;  // what the job held goes here, off the GUI thread
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace glimmora
