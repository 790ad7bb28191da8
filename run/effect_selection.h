#pragma once
// The effect list's check marks and the effect set string they stand for: one
// byte per checked effect, its value the effect number, in ascending order.

#include <array>
#include <string>
#include <string_view>

#include "trans/effect_catalogue.h"

namespace glimmora {

// Check mark of effect n at index n - 1.
using EffectChecks = std::array<bool, kEffectCount>;

std::string EffectSetFromList(const EffectChecks& checks);

// Unchecks every effect, then checks the effect of each byte; bytes outside
// 1..120 name no effect and are skipped.
void EffectSetToList(std::string_view effectSet, EffectChecks& checks);

}  // namespace glimmora
