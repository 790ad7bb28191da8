#pragma once
// The effect families and the table that sends each effect number to one of
// them. The contract every family routine follows is written at the top of
// trans/trans_thread.h.
//
// Adding a family: declare its routine below, define it in its own file in
// trans/ (trans/<family>_effects.cpp), and put its name in its row of
// kEffectFamilies in trans/effect_families.cpp in place of nullptr. Effects of a
// row whose routine is still nullptr are played as a plain copy (the final copy
// alone shows the new picture).

#include <cstdint>
#include <span>

namespace glimmora {

class TTransThread;

using EffectRoutine = void (*)(TTransThread& thread, int member);

struct EffectFamily {
    int first;              // first effect number of the family
    int last;               // last effect number of the family
    int memberOffset;       // member index = effect number - memberOffset
    EffectRoutine routine;  // nullptr: not built yet, played as a plain copy
    const char* name;
};

// Effects 1..70.
void DoSlide(TTransThread& t, int member);     // 1-22, member 1..22   (slide_effects.cpp)
void DoUnfold(TTransThread& t, int member);    // 23-64, member 1..42  (unfold_effects.cpp)
void DoLineDrop(TTransThread& t, int member);  // 65-68, member 1..4   (line_drop_effects.cpp)
void DoBoxOut(TTransThread& t, int member);    // 69                   (box_effects.cpp)
void DoBoxIn(TTransThread& t, int member);     // 70                   (box_effects.cpp)
// Effects 71..120.
void DoEllipse(TTransThread& t, int member);     // 71-76, member 1..6     (ellipse_effects.cpp)
void DoPolygon(TTransThread& t, int member);     // 77-95, member 1..19    (polygon_effects.cpp)
void DoRandom(TTransThread& t, int member);      // 96-100, member 1..5    (random_effects.cpp)
void DoSweep(TTransThread& t, int member);       // 101-102, member 1..2   (sweep_effects.cpp)
void DoZoom(TTransThread& t, int member);        // 103-114, member 1..12  (zoom_effects.cpp)
void DoFade(TTransThread& t, int member);        // 115-116, member 1..2   (fade_effects.cpp)
void DoFadeUnfold(TTransThread& t, int member);  // 117-120, member 1..4   (fade_effects.cpp)

// Every row, in effect-number order, covering 1..120 without gaps.
std::span<const EffectFamily> EffectFamilies();

// The family row of an effect number, or nullptr outside 1..120.
const EffectFamily* FamilyOfEffect(int32_t effect);

}  // namespace glimmora
