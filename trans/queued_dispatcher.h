#pragma once
// A user-interface queue for headless runs that have a "user-interface thread"
// of their own (the headless renderer, show tests): a transition's completion
// handler is queued rather than run on the worker, and the owning thread runs
// it with runPending() once the transition is over. So the slide timer and the
// driver are only ever touched by that one thread, as in the player.

#include <functional>
#include <mutex>
#include <vector>

#include "trans/surface.h"

namespace glimmora {

class QueuedDispatcher final : public UiDispatcher {
  public:
    void post(std::function<void()> task) override;
    // Runs what is queued, then yields briefly.
    void processEvents() override;
    // Runs every queued task, including those the tasks queue, on the calling thread.
    void runPending();

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace glimmora
