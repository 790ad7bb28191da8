#include "trans/transition_runner.h"

#include <algorithm>

namespace glimmora {

TransitionRunner::TransitionRunner(Clock& clock, Random& random, BitmapPool& pool, UiDispatcher& ui)
    : clock_(clock), random_(random), pool_(pool), ui_(ui) {}

TransitionRunner::~TransitionRunner() {
    state_.TransAbort.store(true, std::memory_order_release);
    waitUntilIdle();
}

void TransitionRunner::waitUntilIdle() {
    while (state_.TransBusy.load(std::memory_order_acquire)) ui_.processEvents();
    joinFinishedWorker();
}

void TransitionRunner::joinFinishedWorker() {
    // Only called once TransBusy is clear: the worker has nothing left to do but
    // post its handler and return, so joining cannot wait on this thread.
    if (worker_.joinable()) worker_.join();
    context_.reset();
}

void TransitionRunner::StartTransition(Surface& target, const Bitmap32& picture, int32_t effect,
                                       int32_t frameDelay, int32_t steps, bool wait,
                                       CompletionHandler onComplete) {
    start(target, picture, nullptr, effect, frameDelay, steps, wait, std::move(onComplete));
}

void TransitionRunner::StartTransition(Surface& target, Bitmap32&& picture, int32_t effect,
                                       int32_t frameDelay, int32_t steps, bool wait,
                                       CompletionHandler onComplete) {
    start(target, picture, &picture, effect, frameDelay, steps, wait, std::move(onComplete));
}

void TransitionRunner::start(Surface& target, const Bitmap32& picture, Bitmap32* taken,
                             int32_t effect, int32_t frameDelay, int32_t steps, bool wait,
                             CompletionHandler onComplete) {
    if (state_.TransBusy.load(std::memory_order_acquire)) {
        // Only one transition at a time: the running one stops at its next step.
        state_.TransSkip.store(true, std::memory_order_release);
    }
    waitUntilIdle();

    random_.reseed(clock_.tickCount());
    state_.TransAbort.store(false, std::memory_order_release);
    state_.TransSkip.store(false, std::memory_order_release);
    state_.TransBusy.store(true, std::memory_order_release);
    state_.TransSteps.store(std::max(steps, 1), std::memory_order_release);

    if (effect == 0) {
        try {
            target.draw(picture, picture.bounds(), picture.bounds());
        } catch (...) {
            // A failed plain copy leaves the screen as it was.
        }
        state_.TransBusy.store(false, std::memory_order_release);
        return;
    }

    try {
        context_ =
            taken
                ? std::make_unique<TransitionContext>(effect, target, std::move(*taken), frameDelay,
                                                      state_, clock_, pool_, random_.next64())
                : std::make_unique<TransitionContext>(effect, target, picture, frameDelay, state_,
                                                      clock_, pool_, random_.next64());
        state_.TransThread.store(context_.get(), std::memory_order_release);
        worker_ = std::thread([this, handler = std::move(onComplete)]() mutable {
            context_->Execute();
            state_.TransThread.store(nullptr, std::memory_order_release);
            state_.TransBusy.store(false, std::memory_order_release);
            if (handler) {
                try {
                    ui_.post(std::move(handler));
                } catch (...) {
                }
            }
        });
    } catch (...) {
        // Out of memory for the pictures or no thread: the transition ends at once,
        // and the show is told so as if it had played.
        context_.reset();
        state_.TransThread.store(nullptr, std::memory_order_release);
        state_.TransBusy.store(false, std::memory_order_release);
        if (onComplete) ui_.post(std::move(onComplete));
        return;
    }

    if (wait) waitUntilIdle();
}

}  // namespace glimmora
