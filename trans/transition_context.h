#pragma once
// TransitionContext: one transition (its effect, its three pictures, the target it
// paints on) and everything an effect routine may use while it plays.
//
// ---------------------------------------------------------------------------
// The contract of an effect family routine
// ---------------------------------------------------------------------------
// A family routine is   void DoSomething(TransitionContext& t, int member)
// registered for a range of effect numbers in trans/effect_families.cpp; member
// is the index within its family (effect number minus the family's offset).
//
// What it gets (all read-only except the pictures it owns and SrcRect/DstRect):
//   t.W, t.H            size of the picture (the target has the same size)
//   t.steps()           N, the step count of this transition (never below 1)
//   t.NewPicture()      private copy of the incoming picture
//   t.OldPicture()      what the screen showed when the transition started
//   t.WorkPicture()     W x H scratch picture, contents undefined at the start
//   t.random()          this transition's own random generator
// The three pictures come from a pool and are given back when the transition
// ends; a routine never allocates a screen-sized picture of its own. It keeps
// small objects (slides, folds, region lists) in fixed arrays or on the stack.
//
// How it paints: it never touches the screen. It sets t.SrcRect and t.DstRect and
// calls t.DrawNew(), t.DrawOld() or t.DrawWork(): the given rectangle of that
// picture is copied (nearest-stretched when the sizes differ) onto the screen, on
// the user-interface thread, and the call returns when the copy is done. Effects
// that compose a whole frame build it in WorkPicture and DrawWork it.
//
// How it steps (the frame pacing): one loop iteration is one step on screen.
//     for (;;) {
//         t.beginStep();                        // records the frame start
//         bool more = ... compute and paint one step ...;
//         if (!t.endStep(more)) break;          // stop or wait out the frame
//     }
// endStep(more) reports the step as painted, returns false when !more or when
// TransAbort or TransSkip is set, and otherwise sleeps in slices of at most 1 ms
// until FrameDelay has passed since beginStep (returning early when a stop flag
// is raised meanwhile), then returns true. Routines whose loop tests the flags
// at the top instead use:
//     while (!done && !t.stopRequested()) { t.beginStep(); ...paint...; t.endStepAndWait(); }
// A routine never sleeps or reads the time itself, and returns promptly once
// stopRequested() is true; the runner then paints the complete new picture
// (unless TransNoFinalCopy is set) and frees everything. A routine may throw:
// the transition then ends quietly without its final copy.
// ---------------------------------------------------------------------------

#include <cstdint>
#include <span>

#include "core/bitmap32.h"
#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "core/random.h"
#include "core/rect.h"
#include "trans/surface.h"
#include "trans/transition_state.h"

namespace glimmora {

class TransitionContext {
  public:
    // Made on the user-interface thread: takes its three pictures from `pool`, copies
    // `picture` into NewPicture and what `target` shows into OldPicture. The effect
    // number is kept as given; Execute replaces one outside 0..120.
    TransitionContext(int32_t effect, Surface& target, const Bitmap32& picture, int32_t frameDelay,
                      TransitionState& state, Clock& clock, BitmapPool& pool, uint64_t randomSeed);
    ~TransitionContext();
    TransitionContext(const TransitionContext&) = delete;
    TransitionContext& operator=(const TransitionContext&) = delete;

    // The worker's whole body: runs the effect, paints the final copy unless
    // TransNoFinalCopy is set, gives the pictures back to the pool. Never throws.
    // Clearing TransBusy and running the completion handler are the runner's.
    void Execute();

    // --- for effect routines -------------------------------------------------
    int32_t Effect;
    const int32_t W;
    const int32_t H;
    const int32_t FrameDelay;
    Rect SrcRect;
    Rect DstRect;

    int32_t steps() const;
    Bitmap32& NewPicture() { return newPicture_; }
    Bitmap32& OldPicture() { return oldPicture_; }
    Bitmap32& WorkPicture() { return workPicture_; }
    Random& random() { return random_; }

    // SrcRect of the picture onto DstRect of the screen, on the user-interface thread.
    void DrawNew() { target_.draw(newPicture_, SrcRect, DstRect); }
    void DrawOld() { target_.draw(oldPicture_, SrcRect, DstRect); }
    void DrawWork() { target_.draw(workPicture_, SrcRect, DstRect); }
    void drawBatch(std::span<const RectCopy> copies) { target_.drawBatch(copies); }

    bool stopRequested() const { return state_.stopRequested(); }
    void beginStep();
    bool endStep(bool more);
    void endStepAndWait();

  private:
    void waitOutFrame();
    void releasePictures();

    Surface& target_;
    TransitionState& state_;
    Clock& clock_;
    BitmapPool& pool_;
    Random random_;
    Bitmap32 newPicture_;
    Bitmap32 oldPicture_;
    Bitmap32 workPicture_;
    uint32_t frameStart_ = 0;
};

}  // namespace glimmora
