#pragma once
// The user-interface queue of glimmora-render show. While the show runs, the
// scheduler holds the transition worker at each due time of a timer
// (VirtualTimerScheduler::runAlongside). A tick that waits for the running
// transition to end (one that starts the next transition) keeps the queue
// moving meanwhile; then the held worker is let go, to finish its transition.

#include "core/clock.h"
#include "trans/queued_dispatcher.h"

namespace glimmora::render {

class HeldClockDispatcher final : public UiDispatcher {
  public:
    explicit HeldClockDispatcher(VirtualClock& clock) : clock_(clock) {}

    void post(std::function<void()> task) override { queue_.post(std::move(task)); }
    void processEvents() override {
        clock_.releaseHeldSleepers();
        queue_.processEvents();
    }
    void runPending() { queue_.runPending(); }

  private:
    VirtualClock& clock_;
    QueuedDispatcher queue_;
};

}  // namespace glimmora::render
