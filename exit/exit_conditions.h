#pragma once
// The four exit conditions a saver can be configured with, the fixed set a
// presentation uses, and the panel rule that keeps at least one of them on.

namespace glimmora {

struct ExitSettings {
    bool ExitMouseMove = true;    // a mouse move beyond the 5-pixel threshold
    bool ExitMouseButton = true;  // a mouse button press or an activation change
    bool ExitKeyboard = true;     // any key going down or up
    bool ExitESC = true;          // the ESC key going down

    bool operator==(const ExitSettings&) const = default;
};

enum class ExitCondition { MouseMove, MouseButton, Keyboard, Escape };

// A presentation ends on ESC only, whatever is stored.
constexpr ExitSettings presentationExitSettings() {
    return {false, false, false, true};
}

// The effective exit settings of a run: the presentation's; else the stored
// ones, except that with all four off ESC still ends the run: a screen saver
// must never hold the screen with no way out.
constexpr ExitSettings effectiveExitSettings(const ExitSettings& stored, bool presentation) {
    if (presentation) return presentationExitSettings();
    if (!stored.ExitMouseMove && !stored.ExitMouseButton && !stored.ExitKeyboard && !stored.ExitESC)
        return {false, false, false, true};
    return stored;
}

// The panel's shared click handler of the four exit boxes (cbExitKeyboardClick):
// when the click left none of them checked, the box just clicked is checked again.
ExitSettings keepOneExitCondition(ExitSettings afterClick, ExitCondition clicked);

}  // namespace glimmora
