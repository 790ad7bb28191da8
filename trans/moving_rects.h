#pragma once
// Moving rectangles, the building blocks of most geometric effects.
//
// TSlide carries a fixed region of a picture and moves it: the region is seen
// sliding in (or out) and is cut at its own home edges. TFold is a window moving
// over the screen through which the new picture is copied in place; what it has
// revealed stays. Both move in equal real-valued steps and are turned into pixel
// rectangles only when painted. An effect sets up an array of them from its
// member table and calls stepSlides or stepFolds once per step.
//
// Member tables write their arguments as aggregates with designated
// initialisers, omitting what is 0: the fold (0, 0, cw, H, N, W/N, 0) is
// {.rw = d.cw(), .rh = d.H, .steps = d.N, .dx = d.w() / d.N}.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/bitmap32.h"
#include "core/rect.h"

namespace glimmora {

class TransitionContext;

// The most objects an effect keeps: slides and folds of a slide effect, folds of a fold effect.
inline constexpr size_t kMaxSlides = 40;
inline constexpr size_t kMaxSlideFolds = 2;
inline constexpr size_t kMaxFolds = 64;

// A slide as a member table row gives it: region; start; step; steps.
struct SlideParams {
    Rect region;             // the home region [SrcLeft, SrcRight) x [SrcTop, SrcBottom)
    int32_t x0 = 0, y0 = 0;  // start offset (X0, Y0) from the home place
    double dx = 0, dy = 0;   // offset change per step
    int32_t steps = 0;
};

// A fold as TFold's Init takes it: (X, Y, RW, RH, steps, DX, DY).
struct FoldParams {
    int32_t x = 0, y = 0;    // corner
    int32_t rw = 0, rh = 0;  // signed extent: negative reaches left or up
    int32_t steps = 0;
    double dx = 0, dy = 0;  // movement per step
};

// What every moving rectangle keeps: the picture and its size, the steps left,
// the position and the movement per step.
struct MovingRect {
    int32_t PicWidth = 0, PicHeight = 0;
    int32_t Steps = 0;
    double X = 0, Y = 0;
    double DX = 0, DY = 0;
    const Bitmap32* Picture = nullptr;

  protected:
    void start(double x, double y, int32_t steps, double dx, double dy, const Bitmap32& picture);
};

class TSlide : public MovingRect {
  public:
    // The slide p of a region of Picture.
    void Init(const SlideParams& p, const Bitmap32& Picture);
    // Moves one step, then works out DestRect and SrcRect; false once no steps are left
    // (then, or when called with none left, the rectangles stay as they were).
    bool Step();

    int32_t SrcLeft = 0, SrcRight = 0, SrcTop = 0, SrcBottom = 0;
    Rect DestRect;
    Rect SrcRect;
};

class TFold : public MovingRect {
  public:
    // The fold p, revealing Picture.
    void Init(const FoldParams& p, const Bitmap32& Picture);
    // Takes the rectangle at the current place (clipped; empty when out of sight), then
    // moves; false once no steps are left.
    bool Step();

    double RW = 0, RH = 0;
    Rect Rect1;
    Rect Rect2;
};

// One step of a slide effect: every slide in order, then every fold, each painted
// where it produced a rectangle (a slide from the old or the new picture,
// whichever it carries). True while any of them has steps left.
bool stepSlides(TransitionContext& t, std::span<TSlide> slides, std::span<TFold> folds);

// One step of a fold effect: every fold in order, each painted from the new picture.
// True while any of them has steps left.
bool stepFolds(TransitionContext& t, std::span<TFold> folds);

}  // namespace glimmora
