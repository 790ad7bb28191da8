#pragma once
// SaverSession: the parts of a full-screen or presentation run that stand
// between the window and the show, wired together. Every input event goes
// through the exit filter, which drives the presentation controls, the cursor
// and the end of the run; the shutdown sequencer is the RunEnd of both the
// exit filter and the show's driver. The window implements WindowHost,
// owns the show and the session, and hands the session its input events; it
// implements nothing else.

#include <memory>

#include "core/clock.h"
#include "core/rect.h"
#include "core/timer.h"
#include "exit/exit_conditions.h"
#include "exit/exit_filter.h"
#include "exit/password_verifier.h"
#include "exit/shutdown.h"
#include "settings/saver_data.h"
#include "slideshow/cursor_switch.h"
#include "slideshow/driver.h"
#include "slideshow/presentation_controls.h"
#include "slideshow/run_flags.h"
#include "slideshow/show.h"
#include "slideshow/window_host.h"
#include "trans/transition_state.h"

namespace glimmora {

// What the session takes from the package and the settings.
struct SessionConfig {
    ShutdownFacts facts;
    ExitSettings exit;  // effective: a presentation's are ESC only
    bool wallpaperKeyAllowed = false;
};

SessionConfig sessionConfigFor(const SaverData& data);

// The show's parts the session acts on.
struct SessionShow {
    SlideshowDriver& driver;
    TransitionState& transition;
    RunFlags& runFlags;
    Clock& clock;
};

class SaverSession final : private ExitFilterActions {
  public:
    // A presentation run (runFlags.presentation) gets the control strip, placed on
    // `screen` and hidden by `hideTimer`, whose ticks must call
    // controls()->PresPanelHideTimerTimer(); other runs pass no timer.
    SaverSession(SessionConfig config, SessionShow show, WindowHost& window,
                 PasswordVerifier& verifier, Timer* hideTimer, Rect screen);

    // The start of the run, before the first item: strip and cursor hidden.
    void start();

    ExitFilter& exitFilter() { return exitFilter_; }
    ShutdownSequencer& shutdown() { return shutdown_; }
    // The control strip's actions; null outside a presentation.
    PresentationControls* controls() { return controls_.get(); }
    CursorSwitch& cursor() { return cursor_; }

  private:
    // ExitFilterActions
    void SetCurrentImageAsWallpaper() override;
    void showControlStrip() override;
    void ActNextExecute() override;
    void showCursor() override;

    WindowHost& window_;
    CursorSwitch cursor_;
    ShutdownSequencer shutdown_;
    std::unique_ptr<PresentationControls> controls_;
    ExitFilter exitFilter_;
};

}  // namespace glimmora
