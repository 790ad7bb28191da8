#pragma once
// The end of a run, in two stages.
//
// FinishScreenSaver(exit) is the request to end a full-screen or presentation
// run; the exit filter makes it for every event (with its decision), the slide
// timer and the end of a transition make it when TransAbort is set. It asks
// for the confirmation, stops the media players and deletes their files, and
// closes the main window; while a transition plays it raises TransAbort and
// TransNoFinalCopy instead and lets the transition's end (the driver's
// RestartTimer) repeat the request.
//
// FormClose is the main window's close event, common to every run mode and run
// once: it stops the show, hides the window, shows the cursor, opens the exit
// link (show runs) or writes the settings (configuration runs) and shows the
// exit banner, at most once per program.
//
// The window calls FormClose from its close event and carries the steps out
// through WindowHost. Errors of the individual steps are dropped, one step at
// a time, so that a failing player or file never keeps the run from ending.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exit/password_verifier.h"
#include "slideshow/cursor_switch.h"
#include "slideshow/driver.h"
#include "slideshow/run_end.h"
#include "slideshow/run_flags.h"
#include "slideshow/window_host.h"
#include "trans/transition_state.h"

namespace glimmora {

// What the end of a run needs to know of the package and the settings.
struct ShutdownFacts {
    std::string ExitLink;                 // opened when a show run closes; may be empty
    int32_t ExitBannerStoredSize = 0;     // > 0: the package has an exit banner
    std::vector<std::string> melodyExts;  // the melody records' extensions
    bool customPlaylistInUse = false;     // the user's own files are never deleted
};

class ShutdownSequencer final : public RunEnd {
  public:
    ShutdownSequencer(ShutdownFacts facts, SlideshowDriver& driver, TransitionState& transition,
                      RunFlags& runFlags, PasswordVerifier& verifier, WindowHost& window,
                      CursorSwitch& cursor);

    void FinishScreenSaver(bool exit) override;
    void FormClose();
    // Shows the exit banner the first time it is called after the main window
    // closed, when the package has one; other calls do nothing.
    void DisplayExitBanner() override;

    bool closed() const { return closed_; }
    // The run closed while a transition played and the banner still waits for
    // the transition's end; a user interface that ends its loop before that
    // end arrives calls DisplayExitBanner itself once the transition is idle.
    bool exitBannerPending() const;

    // Receives the short trace texts of the end of a run; may be empty.
    void setTraceHook(std::function<void(std::string_view)> hook) { trace_ = std::move(hook); }

  private:
    void trace(std::string_view text) const;

    ShutdownFacts facts_;
    SlideshowDriver& driver_;
    TransitionState& transition_;
    RunFlags& runFlags_;
    PasswordVerifier& verifier_;
    WindowHost& window_;
    CursorSwitch& cursor_;
    bool confirmationNeeded_ = true;  // until the window has closed
    bool closed_ = false;
    bool bannerShown_ = false;
    std::function<void(std::string_view)> trace_;
};

}  // namespace glimmora
