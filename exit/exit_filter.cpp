/*
 * Sorts input events into those that end a run and those with another effect. ExitFilter::filter
 * gathers the settings, run flags, reference point and strip into one input, lets
 * DeactivateScrSaver decide, then carries out the flags of the decision in a fixed order. The
 * reference point is the only state an event changes here; the run flags are read afresh for each
 * event.
 */
#include "exit/exit_filter.h"

#include <cstdlib>

namespace glimmora {

namespace {

bool isKeyEvent(InputEventKind kind) {
    return kind == InputEventKind::KeyDown || kind == InputEventKind::KeyUp ||
           kind == InputEventKind::SysKeyDown || kind == InputEventKind::SysKeyUp;
}

bool isButtonOrActivation(InputEventKind kind) {
    return kind == InputEventKind::LeftButtonDown || kind == InputEventKind::RightButtonDown ||
           kind == InputEventKind::MiddleButtonDown || kind == InputEventKind::Activate ||
           kind == InputEventKind::ActivateApp || kind == InputEventKind::NcActivate;
}

}  // namespace

bool movedBeyondThreshold(ScreenPoint cursor, ScreenPoint reference) {
    // 64-bit differences: screen coordinates far apart must not overflow.
    const int64_t dx = std::llabs(int64_t(cursor.x) - reference.x);
    const int64_t dy = std::llabs(int64_t(cursor.y) - reference.y);
    // Exactly 5 pixels is still no move: from x 100, a cursor at 105 stays within the threshold
    // and 106 is beyond it.
    return dx > kMouseMoveThreshold || dy > kMouseMoveThreshold;
}

ExitDecision DeactivateScrSaver(const InputEvent& event, const ExitFilterInput& input) {
    ExitDecision decision;
    // Preview runs have no filter; during the confirmation every event is ignored.
    if (input.preview || input.suspended) return decision;
    // Set for each event that gets this far, so FinishScreenSaver is also called with exit false.
    decision.callFinish = true;
    const ExitSettings& s = input.settings;

    if (event.kind == InputEventKind::MouseMove) {
        const bool moved = movedBeyondThreshold(input.cursor, input.reference);
        if (input.presentation && moved) {
            decision.moveReference = true;
            decision.showControlStrip = true;
            decision.showCursor = true;
        }
        // With this condition off, a real move shows the cursor instead of ending the run, outside
        // presentations too.
        if (!s.ExitMouseMove) {
            if (moved) decision.showCursor = true;
        } else {
            decision.exit = moved;
        }
        return decision;
    }

    if (input.presentation && event.kind == InputEventKind::LeftButtonDown &&
        !input.strip.contains(input.cursor.x, input.cursor.y)) {
        decision.nextAction = true;
    }
    // ESC also ends the run through ExitKeyboard. With ExitESC alone it must be a plain KeyDown;
    // its release or a press with Alt does not count.
    decision.exit = (s.ExitKeyboard && isKeyEvent(event.kind)) ||
                    (s.ExitMouseButton && isButtonOrActivation(event.kind)) ||
                    (s.ExitESC && event.kind == InputEventKind::KeyDown && event.key == kKeyEscape);
    // F2 replaces an exit, so it needs ExitKeyboard on: with that off, decision.exit is false here
    // and F2 sets no wallpaper.
    if (decision.exit && event.kind == InputEventKind::KeyDown && event.key == kKeyF2 &&
        input.wallpaperKeyAllowed) {
        decision.exit = false;
        decision.setWallpaper = true;
    }
    return decision;
}

ExitDecision ExitFilter::filter(const InputEvent& event, ScreenPoint cursor) {
    ExitFilterInput input;
    input.settings = settings_;
    input.presentation = runFlags_.presentation;
    input.suspended = runFlags_.suspended;
    input.preview = runFlags_.preview;
    input.wallpaperKeyAllowed = wallpaperKeyAllowed_;
    input.reference = reference_;
    input.cursor = cursor;
    input.strip = strip_;
    const ExitDecision decision = DeactivateScrSaver(event, input);

    // Without moveReference the point stays put and small moves add up: three steps of 2 pixels
    // reach 6 and count as a move.
    if (decision.moveReference) reference_ = cursor;
    if (decision.showControlStrip) actions_.showControlStrip();
    if (decision.showCursor) actions_.showCursor();
    if (decision.nextAction) actions_.ActNextExecute();
    if (decision.setWallpaper) actions_.SetCurrentImageAsWallpaper();
    // The end of the run comes last, after the actions above. On F2 exit has been cleared, so the
    // wallpaper is set and the run goes on.
    if (decision.callFinish) runEnd_.FinishScreenSaver(decision.exit);
    return decision;
}

}  // namespace glimmora
