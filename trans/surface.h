#pragma once
// The two things a transition needs from the user-interface side, provided by a
// Qt window, an off-screen picture and the tests' recording surfaces alike.
//
// Surface: the picture on screen (the "target" of a transition). A transition
// changes the screen only through its copies: `draw` (a rectangle of one of the
// transition's own pictures onto a rectangle of the target), `drawBatch` (a
// step's many draws in one call) and `showWhole` (a whole frame). `grab` reads
// what the target shows when a transition starts; the rest lets a target hold
// a step's copies until the step is due and hear when a step and the whole
// transition are painted. Only `draw` and `grab` must be written; the others
// have plain defaults in terms of them. The worker thread never touches the
// target's pixels itself.
//
// UiDispatcher: the user-interface thread's queue. A transition's completion
// handler is handed to `post`, and a caller that waits for a transition to end
// keeps the queue moving with `processEvents`.
//
// HeadlessSurface and InlineDispatcher (trans/headless_surface.h) do all of this
// inline on a Bitmap32.

#include <functional>
#include <span>

#include "core/bitmap32.h"
#include "core/copy_batch.h"
#include "core/rect.h"

namespace glimmora {

class Surface {
  public:
    virtual ~Surface() = default;

    // Copies srcRect of picture onto dstRect of the target: pixel for pixel when the
    // rectangles have the same size, else stretched with nearest-neighbour sampling;
    // both rectangles are clipped; a plain copy, no blending. Called from the worker
    // thread, it runs on the user-interface thread and returns only once the copy is
    // done (the worker keeps using `picture` right after). Called on the
    // user-interface thread itself, it copies at once.
    virtual void draw(const Bitmap32& picture, const Rect& srcRect, const Rect& dstRect) = 0;

    // Several draws in one call (one trip to the user-interface thread), with the
    // same result as `draw` for each in order: a later copy wins where they overlap.
    // The moving-rectangle effects paint a whole step this way.
    virtual void drawBatch(std::span<const RectCopy> copies) {
        for (const RectCopy& c : copies) draw(*c.source, c.srcRect, c.dstRect);
    }

    // Shows picture (the target's size) as the whole target: the same pixels as
    // draw(picture, its bounds, its bounds). A surface may take picture's pixels
    // and hand its own previous ones back in exchange instead of copying, so
    // picture's content is undefined afterwards: for effects that build every
    // pixel of a frame anew at each step (the fades). Same threads as draw.
    virtual void showWhole(Bitmap32& picture) { draw(picture, picture.bounds(), picture.bounds()); }

    // Called on the user-interface thread when a transition starts: fills `into`
    // (already sized W x H) with what the target shows in (0, 0, W, H). Pixels that
    // the target does not have (a target smaller than the picture) become opaque black.
    virtual void grab(Bitmap32& into) = 0;

    // A surface whose copies reach the screen only when it sends them (a window
    // that puts its pixels on the X server itself) may hold a step's copies back:
    // the transition then makes them as soon as the step is computed, between
    // holdStep() and showStep(), and calls showStep() when the step is due, so the
    // step reaches the screen on time however long its copies took. The others
    // show every copy as it is made, and the transition waits before the first.
    // Same threads as draw.
    virtual bool holdsSteps() const { return false; }
    virtual void holdStep() {}
    virtual void showStep() {}

    // Called from the worker thread after the last `draw` of one step: the step is
    // complete on the target. A screen surface may present it now; the headless
    // surface hands it to its step observer. Does nothing by default.
    virtual void stepPainted() {}

    // Called from the worker thread after the final copy: the complete new picture
    // is on the target. Does nothing by default.
    virtual void transitionPainted() {}
};

class UiDispatcher {
  public:
    virtual ~UiDispatcher() = default;

    // Queues `task` to run once on the user-interface thread; never blocks and never
    // runs it on the caller's stack except in the inline dispatcher of headless runs.
    virtual void post(std::function<void()> task) = 0;

    // Called on the user-interface thread while it waits for a transition to end:
    // runs the pending user-interface work once (including the worker's blocking
    // draws), or yields briefly when there is none.
    virtual void processEvents() = 0;
};

}  // namespace glimmora
