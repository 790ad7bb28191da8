#pragma once
// StartTransition and the life of a transition worker. One runner per player;
// it owns the transition flags and at most one worker at a time.
//
// Life of a transition: StartTransition (on the user-interface thread) clears
// TransAbort and TransSkip, sets TransBusy and TransSteps, and for effect 0 just
// copies the picture onto the target. Otherwise it makes a TransitionContext (its
// three pictures from the pool, NewPicture a copy of the picture, OldPicture a
// copy of the screen) and starts a worker thread that runs Execute (the effect,
// then the final copy unless TransNoFinalCopy), gives the pictures back, clears
// TransThread and TransBusy, and finally posts the completion handler to the
// user-interface thread. The handler is posted exactly once per worker, also
// when the effect failed. A finished worker is joined by the next
// StartTransition, by waitUntilIdle or by the runner's destructor.
//
// The effect routines' side of the contract is at the top of trans/transition_context.h.

#include <functional>
#include <memory>
#include <thread>

#include "core/bitmap32.h"
#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "core/random.h"
#include "trans/surface.h"
#include "trans/transition_context.h"
#include "trans/transition_state.h"

namespace glimmora {

class TransitionRunner {
  public:
    using CompletionHandler = std::function<void()>;

    // `random` is the player's generator: reseeded from the clock at every start, it
    // seeds each transition's own generator (the worker never shares it).
    TransitionRunner(Clock& clock, Random& random, BitmapPool& pool, UiDispatcher& ui);
    // Raises TransAbort and waits for a running transition to end.
    ~TransitionRunner();
    TransitionRunner(const TransitionRunner&) = delete;
    TransitionRunner& operator=(const TransitionRunner&) = delete;

    TransitionState& state() { return state_; }
    const TransitionState& state() const { return state_; }

    // Call on the user-interface thread. picture is already composed for the target
    // (the same size); effect 0 copies it at once, other numbers outside 1..120 play
    // a random effect; frameDelay is in milliseconds; steps is N (kept at least 1).
    // With wait, returns only when the transition has ended, keeping the
    // user-interface queue moving meanwhile. If a transition is still running, it is
    // skipped and waited for first.
    void StartTransition(Surface& target, const Bitmap32& picture, int32_t effect,
                         int32_t frameDelay, int32_t steps, bool wait,
                         CompletionHandler onComplete = {});
    // The same, the transition taking picture itself as its new picture rather
    // than a copy (the show's composition, which it needs no more).
    void StartTransition(Surface& target, Bitmap32&& picture, int32_t effect, int32_t frameDelay,
                         int32_t steps, bool wait, CompletionHandler onComplete = {});

    // Call on the user-interface thread: waits (keeping the queue moving) until no
    // transition runs and its worker has been joined.
    void waitUntilIdle();

  private:
    // Both StartTransitions: picture is taken when `taken` points at it.
    void start(Surface& target, const Bitmap32& picture, Bitmap32* taken, int32_t effect,
               int32_t frameDelay, int32_t steps, bool wait, CompletionHandler onComplete);
    void joinFinishedWorker();

    Clock& clock_;
    Random& random_;
    BitmapPool& pool_;
    UiDispatcher& ui_;
    TransitionState state_;
    std::unique_ptr<TransitionContext> context_;
    std::thread worker_;
};

}  // namespace glimmora
