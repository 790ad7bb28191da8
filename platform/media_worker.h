#pragma once
// MediaWorker: the thread of one media player that changes its pipelines'
// states and takes them down. GStreamer's state changes can wait on their
// streaming threads, a sound server or a file (a pipeline going to NULL
// joins every thread it started; a sink connecting to a sound server that
// hangs waits for it), so none of them runs on the GUI thread: input is
// handled while a clip starts, plays or ends. Jobs run one after another in
// the order they were posted, so a player's files are opened, played and
// taken down in its own order.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace glimmora {

class MediaWorker {
  public:
    MediaWorker();
    // Runs the jobs still queued, then ends the thread.
    ~MediaWorker();
    MediaWorker(const MediaWorker&) = delete;
    MediaWorker& operator=(const MediaWorker&) = delete;

    // Queues job and returns at once.
    void post(std::function<void()> job);
    // Returns once every job posted before has run (for tests and shutdown).
    void waitUntilIdle();

  private:
    void run(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;  // a job is running now
    std::jthread thread_;   // last: starts once the members above exist
};

}  // namespace glimmora
