#pragma once
// The effect families: one routine per family, given the member number within
// the family (trans/effect_catalogue.cpp tells which family plays which effect
// and derives the member number). The contract every family routine follows is
// written at the top of trans/transition_context.h.

#include <memory>

#include "trans/effect_stepper.h"

namespace glimmora {

class TransitionContext;

// A family routine returns the stepper of the member's effect, set up; none
// when the effect has no step to paint.
using Stepper = std::unique_ptr<EffectStepper>;
using EffectRoutine = Stepper (*)(TransitionContext& context, int member);

// The effects of each family and the file that holds it.
Stepper DoSlide(TransitionContext& t, int member);       // 1-22, slide_effects.cpp
Stepper DoUnfold(TransitionContext& t, int member);      // 23-64, unfold_effects.cpp
Stepper DoLineDrop(TransitionContext& t, int member);    // 65-68, line_drop_effects.cpp
Stepper DoBoxOut(TransitionContext& t, int member);      // 69, box_effects.cpp
Stepper DoBoxIn(TransitionContext& t, int member);       // 70, box_effects.cpp
Stepper DoEllipse(TransitionContext& t, int member);     // 71-76, ellipse_effects.cpp
Stepper DoPolygon(TransitionContext& t, int member);     // 77-95, polygon_effects.cpp
Stepper DoRandom(TransitionContext& t, int member);      // 96-100, random_effects.cpp
Stepper DoSweep(TransitionContext& t, int member);       // 101-102, sweep_effects.cpp
Stepper DoZoom(TransitionContext& t, int member);        // 103-114, zoom_effects.cpp
Stepper DoFade(TransitionContext& t, int member);        // 115-116, fade_effects.cpp
Stepper DoFadeUnfold(TransitionContext& t, int member);  // 117-120, fade_effects.cpp

}  // namespace glimmora
