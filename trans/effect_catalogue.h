#pragma once
// The numbered transition effects: their names as the effect list shows them,
// the family that plays each one and its member number there, the random
// choice among the enabled ones, and the step count for a speed.

#include <cstdint>
#include <string_view>

#include "core/random.h"
#include "trans/effect_families.h"

namespace glimmora {

inline constexpr int32_t kEffectCount = 120;  // effects 1..120; 0 is a plain copy

struct EffectEntry {
    std::string_view name;  // as the effect list shows it
    EffectRoutine family;   // the family routine that plays it
};

// The display name of effect 1..120; empty for any other number.
std::string_view effectName(int32_t effect);

// The family routine of effect 1..120; nullptr for any other number.
EffectRoutine familyOfEffect(int32_t effect);

// The member number within its family (1 for the family's first effect) of
// effect 1..120; 0 for any other number.
int32_t memberOfEffect(int32_t effect);

// The number of the family's first effect (its member 1), so member m of the
// family is effect firstEffectOf(family) + m - 1; 0 when no effect is played
// by family.
int32_t firstEffectOf(EffectRoutine family);

// An effect set string holds one byte per enabled effect, the byte's value being
// the effect number. Returns the number of a uniformly chosen byte, 0 for "".
int32_t RandomEffect(std::string_view effectSet, Random& random);

// The step count N for a window width and a speed (1 slowest .. 10 fastest).
// Speed is kept within 1..10 and N is at least 1.
int32_t StepsForSpeed(int32_t windowWidth, int32_t speed);

}  // namespace glimmora
