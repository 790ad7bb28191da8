#include "trans/effect_families.h"

namespace glimmora {

namespace {

// One row per family: effect range, member offset, routine. Fill in a routine in
// place of nullptr when its family is built.
constexpr EffectFamily kEffectFamilies[] = {
    {1, 22, 0, DoSlide, "DoSlide"},         {23, 64, 22, DoUnfold, "DoUnfold"},
    {65, 68, 64, DoLineDrop, "DoLineDrop"}, {69, 69, 68, DoBoxOut, "DoBoxOut"},
    {70, 70, 69, DoBoxIn, "DoBoxIn"},       {71, 76, 70, DoEllipse, "DoEllipse"},
    {77, 95, 76, DoPolygon, "DoPolygon"},   {96, 100, 95, DoRandom, "DoRandom"},
    {101, 102, 100, DoSweep, "DoSweep"},    {103, 114, 102, DoZoom, "DoZoom"},
    {115, 116, 114, DoFade, "DoFade"},      {117, 120, 116, DoFadeUnfold, "DoFadeUnfold"},
};

}  // namespace

std::span<const EffectFamily> EffectFamilies() {
    return kEffectFamilies;
}

const EffectFamily* FamilyOfEffect(int32_t effect) {
    for (const EffectFamily& family : kEffectFamilies)
        if (effect >= family.first && effect <= family.last) return &family;
    return nullptr;
}

}  // namespace glimmora
