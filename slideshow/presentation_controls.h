#pragma once
// The standalone presentation's controls: the control strip that appears when
// the mouse moves and hides again 5 seconds later, and the five actions Play,
// Pause, Back, Next and Close, which act on the slideshow driver and on the
// running transition. Drawing the strip and its five buttons is the window's;
// it calls the Act...Execute handlers when a button is clicked, routes the
// hide timer's tick to PresPanelHideTimerTimer and shows the strip and the
// action states it is told through WindowHost.

#include <cstdint>

#include "core/clock.h"
#include "core/rect.h"
#include "core/timer.h"
#include "slideshow/cursor_switch.h"
#include "slideshow/driver.h"
#include "slideshow/run_flags.h"
#include "slideshow/window_host.h"
#include "trans/transition_state.h"

namespace glimmora {

inline constexpr int32_t kStripWidth = 193;
inline constexpr int32_t kStripHeight = 41;
inline constexpr int32_t kStripBottomMargin = 20;
inline constexpr uint32_t kStripHideMilliseconds = 5000;
// Next and Back give a running transition this long to stop at its next step.
inline constexpr uint32_t kSkipWaitMilliseconds = 50;

// The strip's place: centred horizontally, its lower edge 20 pixels above the
// bottom of the screen.
Rect controlStripRect(int32_t screenWidth, int32_t screenHeight);

class PresentationControls {
  public:
    PresentationControls(SlideshowDriver& driver, TransitionState& transition, RunFlags& runFlags,
                         Timer& hideTimer, Clock& clock, WindowHost& window, CursorSwitch& cursor,
                         Rect strip);

    // Presentation start: strip hidden, cursor hidden, playing, Play off and Pause on.
    void start();

    // A mouse move beyond the threshold (from the exit filter): show the strip
    // and the cursor and start the hide timer afresh.
    void showControlStrip();
    // The hide timer's tick.
    void PresPanelHideTimerTimer();

    void ActPlayExecute();
    void ActPauseExecute();
    void ActBackExecute();
    void ActNextExecute();
    void ActCloseExecute();
    // The application was minimised (for instance by a show-desktop command).
    void ApplicationEventsMinimize();

    const Rect& strip() const { return strip_; }
    bool stripVisible() const { return stripVisible_; }
    bool actionEnabled(PresentationAction action) const;

  private:
    void setPlaying(bool playing);
    // Lets a running transition stop at its next step before the next item comes.
    void skipRunningTransition();

    SlideshowDriver& driver_;
    TransitionState& transition_;
    RunFlags& runFlags_;
    Timer& hideTimer_;
    Clock& clock_;
    WindowHost& window_;
    CursorSwitch& cursor_;
    Rect strip_;
    bool stripVisible_ = false;
    bool playEnabled_ = false;
    bool pauseEnabled_ = true;
};

// A show run (full-screen, presentation or preview) that is minimised hides,
// starts the player's program again and closes: the fresh run comes up whole.
void ApplicationEventsMinimize(const RunFlags& runFlags, WindowHost& window);

}  // namespace glimmora
