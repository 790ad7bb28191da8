/*
 * Keeps four exit flags from all ending up off after a click, by turning the clicked condition's
 * flag back on.
 */
#include "exit/exit_conditions.h"

namespace glimmora {

ExitSettings keepOneExitCondition(ExitSettings afterClick, ExitCondition clicked) {
    const bool anyOn = afterClick.ExitMouseMove || afterClick.ExitMouseButton ||
                       afterClick.ExitKeyboard || afterClick.ExitESC;
    // Unchecking one of two checked boxes is accepted as it is; only an empty set reaches the
    // switch.
    if (anyOn) return afterClick;
    switch (clicked) {
        case ExitCondition::MouseMove:
            afterClick.ExitMouseMove = true;
            break;
        case ExitCondition::MouseButton:
            afterClick.ExitMouseButton = true;
            break;
        case ExitCondition::Keyboard:
            afterClick.ExitKeyboard = true;
            break;
        case ExitCondition::Escape:
            afterClick.ExitESC = true;
            break;
    }
    return afterClick;
}

}  // namespace glimmora
