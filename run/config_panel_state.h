#pragma once
// What the configuration panel's controls hold, and how the settings go into
// them and come back out. The panel shows the effective settings (package
// defaults overlaid by the user's stored values) and, when it closes, the
// values taken from its controls are written back, every one of them.
//
// Three groups of radio buttons carry an integer code, the code of the button
// chosen in them: the order code (Sequential 0, Random 1, Shuffle 2), the size
// code (Resize to fit 0, Stretch 1, Do not change size 2, Resize only if too
// big 4) and the place code (Center 0, Random position 1). "Stretch" is stored
// as the size code plus, only for size codes 2 and 4, the place code: the
// sizing mode 0..5 of a picture.

#include <cstdint>

#include "run/effect_selection.h"
#include "settings/effective_settings.h"

namespace glimmora {

enum class OrderButton { Sequential = 0, Random = 1, Shuffle = 2 };
enum class SizeButton { Resize = 0, Stretch = 1, None = 2, ResizeBig = 4 };
enum class PlaceButton { Center = 0, Random = 1 };

// The panel's ranges.
inline constexpr int32_t kMinSeconds = 1, kMaxSeconds = 60;
inline constexpr int32_t kMinEffectSpeed = 1, kMaxEffectSpeed = 10;

// Every control's value; the members start in the controls' designed state.
struct ConfigPanelState {
    int32_t seconds = 5;
    // The order code: a stored value outside 0..2 shows "Sequential" but is
    // kept, and written back unchanged unless the user picks an order.
    int32_t orderCode = 0;
    SizeButton size = SizeButton::Resize;
    PlaceButton place = PlaceButton::Center;
    bool desktopStart = false;
    EffectChecks effects{};
    int32_t effectSpeed = 4;
    bool mute = false;
    bool useCustomPlaylist = false;  // "Use my own playlist" rather than the built-in one
    bool loop = true;
    bool shuffleMelody = false;
    bool playOneRandom = false;
    bool exitMouseMove = true;
    bool exitMouseButton = true;
    bool exitKeyboard = true;
    bool exitEscape = true;
    bool disableDualMonitor = false;

    bool operator==(const ConfigPanelState&) const = default;
};

// The order radio button that shows orderCode: 1 Random, 2 Shuffle, anything else Sequential.
OrderButton checkedOrderButton(int32_t orderCode);

// The controls set from the effective settings. A "Stretch" outside 0..5 leaves
// the designed Resize and Center; seconds and speed are kept within the ranges
// of their controls.
ConfigPanelState panelStateFromSettings(const EffectiveSettings& settings);

// The values the panel writes, with the encodings above.
EffectiveSettings settingsFromPanelState(const ConfigPanelState& state);

// "Stretch" for a size and a place.
int32_t stretchCode(SizeButton size, PlaceButton place);

// A configuration always keeps one way of ending the show: when a click on an
// exit check box leaves none of the four checked, that box is checked again.
bool noExitConditionLeft(const ConfigPanelState& state);

// The position group (and its two buttons) can be used only with the sizes that
// leave a picture smaller than the screen.
bool positionGroupEnabled(SizeButton size);

}  // namespace glimmora
