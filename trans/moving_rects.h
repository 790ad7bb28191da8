#pragma once
// Moving rectangles, the building blocks of most geometric effects.
//
// TSlide carries a fixed region of a picture and moves it: the region is seen
// sliding in (or out) and is cut at its own home edges. TFold is a window moving
// over the screen through which the new picture is copied in place; what it has
// revealed stays. Both move in equal real-valued steps and are turned into pixel
// rectangles only when painted. An effect sets up an array of them from its
// member table and calls StepSlides or StepFolds once per step.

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

class TSlide {
  public:
    // Start offset (X0, Y0) from the home place, step count, offset change per step,
    // and the home region [SrcLeft, SrcRight) x [SrcTop, SrcBottom) of Picture.
    void Init(int32_t X0, int32_t Y0, int32_t Steps, double DX, double DY, int32_t SrcLeft,
              int32_t SrcTop, int32_t SrcRight, int32_t SrcBottom, const Bitmap32& Picture);
    // Moves one step, then works out DestRect and SrcRect; false once no steps are left
    // (then, or when called with none left, the rectangles stay as they were).
    bool Step();

    int32_t PicWidth = 0, PicHeight = 0;
    int32_t Steps = 0;
    double X = 0, Y = 0;
    double DX = 0, DY = 0;
    int32_t SrcLeft = 0, SrcRight = 0, SrcTop = 0, SrcBottom = 0;
    const Bitmap32* Picture = nullptr;
    Rect DestRect;
    Rect SrcRect;
};

class TFold {
  public:
    // Corner (X, Y), signed extent (RW, RH) (negative reaches left or up), step count,
    // movement per step, and the picture revealed.
    void Init(double X, double Y, double RW, double RH, int32_t Steps, double DX, double DY,
              const Bitmap32& Picture);
    // Takes the rectangle at the current place (clipped; empty when out of sight), then
    // moves; false once no steps are left.
    bool Step();

    int32_t PicWidth = 0, PicHeight = 0;
    int32_t Steps = 0;
    double X = 0, Y = 0;
    double RW = 0, RH = 0;
    double DX = 0, DY = 0;
    const Bitmap32* Picture = nullptr;
    Rect Rect1;
    Rect Rect2;
};

// One step of a slide effect: every slide in order, then every fold, each painted
// where it produced a rectangle (a slide from the old or the new picture,
// whichever it carries). True while any of them has steps left.
bool StepSlides(TransitionContext& t, std::span<TSlide> slides, std::span<TFold> folds);

// One step of a fold effect: every fold in order, each painted from the new picture.
// True while any of them has steps left.
bool StepFolds(TransitionContext& t, std::span<TFold> folds);

}  // namespace glimmora
