#pragma once
// TransitionContext: one transition (its effect, its three pictures, the target it
// paints on) and everything an effect routine may use while it plays.
//
// ---------------------------------------------------------------------------
// The contract between an effect family and the context
// ---------------------------------------------------------------------------
// Set-up. A family routine (trans/effect_families.h)
//     std::unique_ptr<EffectStepper> DoSomething(TransitionContext& t, int member)
// is named for its effects in the catalogue (trans/effect_catalogue.cpp);
// member is the effect's number within the family, from 1. It sets up the
// member's objects from its member table and returns them as a stepper, or
// nothing when the effect has no step to paint (the final copy alone then
// shows the new picture).
//
// What it gets (all read-only except the pictures it owns and SrcRect/DstRect):
//   t.W, t.H            size of the picture (the target has the same size)
//   t.steps()           N, the step count of this transition (never below 1)
//   t.NewPicture()      private copy of the incoming picture
//   t.OldPicture()      what the screen showed when the transition started
//   t.WorkPicture()     W x H scratch picture, contents undefined at the start
//   t.random()          this transition's own random generator
// The three pictures come from a pool and are given back when the transition
// ends; an effect never allocates a screen-sized picture of its own. The
// stepper is the one allocation of an effect: its small objects (slides, folds,
// zooms) live in fixed arrays inside it, and a step allocates nothing.
//
// Step. stepper.step() computes and paints one step and returns whether more
// steps follow. It paints through the context only: it sets t.SrcRect and
// t.DstRect and calls t.DrawNew(), t.DrawOld() or t.DrawWork() (or hands a
// batch of copies to t.drawBatch()); the given rectangle of that picture is
// copied (nearest-stretched when the sizes differ) onto the screen on the
// user-interface thread, and the call returns when the copy is done. Effects
// that compose a whole frame build it in WorkPicture and DrawWork it.
//
// Who paces: the context, never the stepper. Execute runs the one step loop:
//     more := stepper.step();  the step is reported painted;
// where the step's first copy to the screen waits until FrameDelay has passed
// since the step before's first copy (the first step's goes at once), so a
// step is computed while the one before is on screen and reaches the screen
// one frame delay after it, however long the computing took within that
// frame; a step that copies nothing waits out its frame all the same. On a
// target that holds steps (Surface::holdsSteps), the copies are made at once
// and the wait comes before the step is shown instead. Waits
// sleep in slices of at most 1 ms and end early once TransAbort or TransSkip
// is raised. A step that takes longer than its frame is not made up for
// later. The loop ends the effect when no more steps follow or a stop flag is
// set, tested where the stepper's StopCheck says (trans/effect_stepper.h):
// after each step, the last frame then not waited out, or before each step;
// otherwise the last step's frame is waited out. A stepper never sleeps,
// reads the time or reads the flags. When the effect has ended, the context
// paints the complete new picture (unless TransNoFinalCopy is set) and
// frees everything. A set-up or a step may throw: the transition then ends
// quietly without its final copy.
// ---------------------------------------------------------------------------

#include <cstdint>
#include <span>

#include "core/bitmap32.h"
#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "core/random.h"
#include "core/rect.h"
#include "trans/effect_stepper.h"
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
    // The same with picture itself as NewPicture: no copy, and one screen-sized
    // buffer fewer while the transition plays. It goes to `pool` at the end.
    TransitionContext(int32_t effect, Surface& target, Bitmap32&& picture, int32_t frameDelay,
                      TransitionState& state, Clock& clock, BitmapPool& pool, uint64_t randomSeed);
    ~TransitionContext();
    TransitionContext(const TransitionContext&) = delete;
    TransitionContext& operator=(const TransitionContext&) = delete;

    // The worker's whole body: runs the effect, paints the final copy unless
    // TransNoFinalCopy is set, gives the pictures back to the pool. Never throws.
    // Clearing TransBusy and running the completion handler are the runner's.
    void Execute();

    // --- for effect families ------------------------------------------------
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
    void DrawNew() { draw(newPicture_); }
    void DrawOld() { draw(oldPicture_); }
    void DrawWork() { draw(workPicture_); }
    // DrawWork of the whole frame, for a WorkPicture rebuilt completely at every
    // step: the screen may take its pixels in exchange for its own.
    void showWork() {
        awaitStepTime();
        target_.showWhole(workPicture_);
    }
    void drawBatch(std::span<const RectCopy> copies) {
        awaitStepTime();
        target_.drawBatch(copies);
    }

  private:
    // The step loop: paces the stepper's steps and ends them on the stop flags.
    void playSteps(EffectStepper& stepper);
    void draw(const Bitmap32& picture) {
        awaitStepTime();
        target_.draw(picture, SrcRect, DstRect);
    }
    // Before a step's first copy to the screen: waits until the step is due and
    // starts its frame. Later copies of the same step go at once.
    void awaitStepTime();
    // Waits until the step is due and starts its frame.
    void startFrame();
    void waitUntil(uint64_t microseconds);
    bool stopRequested() const { return state_.stopRequested(); }
    void releasePictures();

    Surface& target_;
    TransitionState& state_;
    Clock& clock_;
    BitmapPool& pool_;
    Random random_;
    Bitmap32 newPicture_;
    Bitmap32 oldPicture_;
    Bitmap32 workPicture_;
    // Clock microseconds: when the current step's frame began (its first copy
    // to the screen), and when the next step is due.
    uint64_t frameStart_ = 0;
    uint64_t stepDue_ = 0;
    bool stepAwaitsFirstCopy_ = false;
    bool holdsSteps_ = false;
};

}  // namespace glimmora
