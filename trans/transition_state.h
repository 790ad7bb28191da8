#pragma once
// The transition flags: one set per player, shared by the user-interface thread
// and the transition worker. Each is written by one side and polled by the
// other; they are atomics so the polling needs no lock and is free of data races.

#include <atomic>
#include <cstdint>

namespace glimmora {

class TransitionContext;

struct TransitionState {
    // A transition is in progress: set by StartTransition before anything else,
    // cleared by the worker at its very end (by StartTransition itself for effect 0).
    std::atomic<bool> TransBusy{false};
    // Stop the running effect at its next step (closing the saver, the effect list).
    std::atomic<bool> TransAbort{false};
    // Stop the running effect at its next step (presentation Next, Back, Pause).
    std::atomic<bool> TransSkip{false};
    // When the effect ends, leave the screen as it is instead of painting the new
    // picture (closing the saver while a transition runs). Never cleared.
    std::atomic<bool> TransNoFinalCopy{false};
    // Step count N of the current transition; every effect routine reads it.
    std::atomic<int32_t> TransSteps{0};
    // The running transition, or null. For identity only ("is this one still
    // running?"): the object belongs to the runner, which frees it once it is done.
    std::atomic<TransitionContext*> TransThread{nullptr};

    // TransAbort or TransSkip: what every effect polls between steps.
    bool stopRequested() const {
        return TransAbort.load(std::memory_order_acquire) ||
               TransSkip.load(std::memory_order_acquire);
    }
};

}  // namespace glimmora
