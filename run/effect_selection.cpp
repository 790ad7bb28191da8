/*
 * Converts between check marks and the effect set string, both ways.
 */
#include "run/effect_selection.h"

namespace glimmora {

std::string EffectSetFromList(const EffectChecks& checks) {
    std::string effectSet;
    for (size_t i = 0; i < checks.size(); ++i)
        if (checks[i]) effectSet += char(i + 1);
    return effectSet;
}

void EffectSetToList(std::string_view effectSet, EffectChecks& checks) {
    checks.fill(false);
    for (const char c : effectSet) {
        const int effect = static_cast<unsigned char>(c);
        if (effect >= 1 && effect <= kEffectCount) checks[size_t(effect - 1)] = true;
    }
}

}  // namespace glimmora
