#pragma once
// The exit filter: every input event of a full-screen or presentation run
// passes here before its normal handling. DeactivateScrSaver decides, as a
// pure function, whether the event ends the run and what else it does: show
// the cursor, show the presentation's control strip, step to the next item on
// a click beside the strip, or set the current picture as wallpaper on F2.
// ExitFilter keeps the reference point of the mouse and carries the decision
// out through ExitFilterActions. Every event goes on to its normal handling
// afterwards (a click on a strip button must still reach the button), so the
// decision never swallows an event.

#include <cstdint>

#include "core/rect.h"
#include "exit/exit_conditions.h"
#include "slideshow/run_end.h"
#include "slideshow/run_flags.h"

namespace glimmora {

// Key codes of the events, as the player's exit rules name them.
inline constexpr int32_t kKeyEscape = 27;
inline constexpr int32_t kKeyF2 = 113;

// A mouse move counts only beyond this many pixels on either axis.
inline constexpr int32_t kMouseMoveThreshold = 5;

enum class InputEventKind {
    KeyDown,
    KeyUp,
    SysKeyDown,  // a key pressed with Alt held
    SysKeyUp,
    MouseMove,
    LeftButtonDown,
    RightButtonDown,
    MiddleButtonDown,
    Activate,     // the window was activated or deactivated
    ActivateApp,  // the application was activated or deactivated
    NcActivate,   // the window frame's activation changed
    Other,        // wheel, double clicks, releases, side buttons, characters, paint, ...
};

struct InputEvent {
    InputEventKind kind = InputEventKind::Other;
    int32_t key = 0;  // key events: the key code (kKeyEscape, kKeyF2, ...)
};

// Everything the decision looks at besides the event.
struct ExitFilterInput {
    ExitSettings settings;  // effective: a presentation's are ESC only
    bool presentation = false;
    bool suspended = false;            // the end-of-run confirmation is under way
    bool preview = false;              // a preview run has no exit filter
    bool wallpaperKeyAllowed = false;  // package flag: F2 sets the wallpaper
    ScreenPoint reference;             // where the cursor was taken as resting
    ScreenPoint cursor;                // the cursor now (not the event's own position)
    Rect strip;                        // the presentation's control strip, screen coordinates
};

struct ExitDecision {
    bool exit = false;              // hand to FinishScreenSaver as its request
    bool callFinish = false;        // FinishScreenSaver is called (with exit) at all
    bool moveReference = false;     // the reference point becomes the cursor position
    bool showControlStrip = false;  // show the control strip and restart its 5000 ms hide timer
    bool showCursor = false;        // cursor switch: visible
    bool nextAction = false;        // presentation: run the Next action
    bool setWallpaper = false;      // set the current picture as the desktop wallpaper

    bool operator==(const ExitDecision&) const = default;
};

// True when the cursor has left the square of kMouseMoveThreshold pixels
// around the reference point on either axis.
bool movedBeyondThreshold(ScreenPoint cursor, ScreenPoint reference);

ExitDecision DeactivateScrSaver(const InputEvent& event, const ExitFilterInput& input);

// What carrying out a decision calls besides the end of the run; implemented
// by the run's session.
class ExitFilterActions {
  public:
    virtual ~ExitFilterActions() = default;
    virtual void SetCurrentImageAsWallpaper() = 0;
    // Show the control strip and (re)start its hide timer at 5000 ms.
    virtual void showControlStrip() = 0;
    virtual void ActNextExecute() = 0;
    // The cursor switch: make the cursor visible.
    virtual void showCursor() = 0;
};

class ExitFilter {
  public:
    ExitFilter(ExitSettings settings, const RunFlags& runFlags, bool wallpaperKeyAllowed,
               ExitFilterActions& actions, RunEnd& runEnd)
        : settings_(settings),
          runFlags_(runFlags),
          wallpaperKeyAllowed_(wallpaperKeyAllowed),
          actions_(actions),
          runEnd_(runEnd) {}

    // Taken each time the main window is shown.
    void takeReferencePoint(ScreenPoint cursor) { reference_ = cursor; }
    void setStripRect(const Rect& strip) { strip_ = strip; }
    ScreenPoint referencePoint() const { return reference_; }

    // Decides on one event and carries the decision out; returns it.
    ExitDecision filter(const InputEvent& event, ScreenPoint cursor);

  private:
    ExitSettings settings_;
    const RunFlags& runFlags_;
    bool wallpaperKeyAllowed_;
    ExitFilterActions& actions_;
    RunEnd& runEnd_;
    ScreenPoint reference_;
    Rect strip_;
};

}  // namespace glimmora
