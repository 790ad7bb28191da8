/*
 * Converts settings into the values of the panel's controls and back. On the way in, Stretch is
 * split into a size and a place, and numbers are brought into range; on the way out, stretchCode
 * joins the two again. Both conversions must cover the same fields: one missed in either direction
 * would be written back as a default instead of the stored value.
 */
#include "run/config_panel_state.h"

#include <algorithm>

namespace glimmora {

OrderButton checkedOrderButton(int32_t orderCode) {
    if (orderCode == 1) return OrderButton::Random;
    if (orderCode == 2) return OrderButton::Shuffle;
    return OrderButton::Sequential;
}

int32_t stretchCode(SizeButton size, PlaceButton place) {
    const int32_t code = int32_t(size);
    // Codes 2 and 4 leave the next number free for the random place: ResizeBig with Random gives 4
    // + 1 = 5. Adding the place to Stretch would give 2, which reads back as None.
    return positionGroupEnabled(size) ? code + int32_t(place) : code;
}

bool positionGroupEnabled(SizeButton size) {
    return size == SizeButton::None || size == SizeButton::ResizeBig;
}

bool noExitConditionLeft(const ConfigPanelState& state) {
    return !state.exitMouseMove && !state.exitMouseButton && !state.exitKeyboard &&
           !state.exitEscape;
}

ConfigPanelState panelStateFromSettings(const EffectiveSettings& s) {
    ConfigPanelState state;
    // A stored 90 becomes 60 here, and settingsFromPanelState then returns 60, not the stored
    // value.
    state.seconds = std::clamp(s.Seconds, kMinSeconds, kMaxSeconds);
    state.orderCode = s.DisplayOrder;
    switch (s.Stretch) {
        case 0:
            state.size = SizeButton::Resize;
            break;
        case 1:
            state.size = SizeButton::Stretch;
            break;
        case 2:
        case 3:
            state.size = SizeButton::None;
            break;
        case 4:
        case 5:
            state.size = SizeButton::ResizeBig;
            break;
        default:
            break;  // the designed state
    }
    // Modes 0 and 1 hold no place, so a Random place kept with Resize comes back as Center after a
    // round trip.
    if (s.Stretch == 2 || s.Stretch == 4) state.place = PlaceButton::Center;
    if (s.Stretch == 3 || s.Stretch == 5) state.place = PlaceButton::Random;
    state.desktopStart = s.DesktopStart;
    // Passing through check marks drops repeated and unknown bytes and sorts the rest once the set
    // is written back.
    EffectSetToList(s.Effect, state.effects);
    state.effectSpeed = std::clamp(s.EffectSpeed, kMinEffectSpeed, kMaxEffectSpeed);
    state.loop = s.Loop;
    state.shuffleMelody = s.ShuffleMelody;
    state.mute = s.Mute;
    state.playOneRandom = s.PlayOneRandom;
    state.useCustomPlaylist = s.UseCustomPlaylist;
    state.exitMouseMove = s.ExitMouseMove;
    state.exitMouseButton = s.ExitMouseButton;
    state.exitKeyboard = s.ExitKeyboard;
    state.exitEscape = s.ExitESC;
    state.disableDualMonitor = s.DisableTwoMonitors;
    return state;
}

EffectiveSettings settingsFromPanelState(const ConfigPanelState& state) {
    EffectiveSettings s;
    s.Seconds = state.seconds;
    s.Stretch = stretchCode(state.size, state.place);
    s.DisplayOrder = state.orderCode;
    s.DesktopStart = state.desktopStart;
    s.Loop = state.loop;
    s.Mute = state.mute;
    s.ShuffleMelody = state.shuffleMelody;
    s.Effect = EffectSetFromList(state.effects);
    s.EffectSpeed = state.effectSpeed;
    s.PlayOneRandom = state.playOneRandom;
    s.ExitMouseMove = state.exitMouseMove;
    s.ExitMouseButton = state.exitMouseButton;
    s.ExitKeyboard = state.exitKeyboard;
    s.ExitESC = state.exitEscape;
    s.UseCustomPlaylist = state.useCustomPlaylist;
    s.DisableTwoMonitors = state.disableDualMonitor;
    return s;
}

}  // namespace glimmora
