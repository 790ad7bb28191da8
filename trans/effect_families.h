#pragma once
// The effect families: one routine per family, given the member number within
// the family (trans/effect_catalogue.cpp tells which family plays which effect
// and derives the member number). The contract every family routine follows is
// written at the top of trans/transition_context.h.

namespace glimmora {

class TransitionContext;

using EffectRoutine = void (*)(TransitionContext& context, int member);

void DoSlide(TransitionContext& t, int member);     // 1-22, member 1..22     (slide_effects.cpp)
void DoUnfold(TransitionContext& t, int member);    // 23-64, member 1..42    (unfold_effects.cpp)
void DoLineDrop(TransitionContext& t, int member);  // 65-68, member 1..4 (line_drop_effects.cpp)
void DoBoxOut(TransitionContext& t, int member);    // 69                     (box_effects.cpp)
void DoBoxIn(TransitionContext& t, int member);     // 70                     (box_effects.cpp)
void DoEllipse(TransitionContext& t, int member);   // 71-76, member 1..6     (ellipse_effects.cpp)
void DoPolygon(TransitionContext& t, int member);   // 77-95, member 1..19    (polygon_effects.cpp)
void DoRandom(TransitionContext& t, int member);    // 96-100, member 1..5    (random_effects.cpp)
void DoSweep(TransitionContext& t, int member);     // 101-102, member 1..2   (sweep_effects.cpp)
void DoZoom(TransitionContext& t, int member);      // 103-114, member 1..12  (zoom_effects.cpp)
void DoFade(TransitionContext& t, int member);      // 115-116, member 1..2   (fade_effects.cpp)
void DoFadeUnfold(TransitionContext& t, int member);  // 117-120, member 1..4   (fade_effects.cpp)

}  // namespace glimmora
