#include "slideshow/presentation_controls.h"

namespace glimmora {

// On a 1920 x 1080 screen left is (1920 - 193) / 2 = 863, rounded down, and top is 1080 - 41 - 20
// = 1019.
Rect controlStripRect(int32_t screenWidth, int32_t screenHeight) {
    const int32_t left = (screenWidth - kStripWidth) / 2;
    const int32_t top = screenHeight - kStripHeight - kStripBottomMargin;
    return rectOfSize(left, top, kStripWidth, kStripHeight);
}

PresentationControls::PresentationControls(SlideshowDriver& driver, TransitionState& transition,
                                           RunFlags& runFlags, Timer& hideTimer, Clock& clock,
                                           WindowHost& window, CursorSwitch& cursor, Rect strip)
    : driver_(driver),
      transition_(transition),
      runFlags_(runFlags),
      hideTimer_(hideTimer),
      clock_(clock),
      window_(window),
      cursor_(cursor),
      strip_(strip) {}

void PresentationControls::start() {
    hideTimer_.setEnabled(false);
    stripVisible_ = false;
    window_.setStripVisible(false);
    cursor_.set(false);
    // The fields already begin with Play off and Pause on, but only this call passes those states
    // to the window and sets the shared flag.
    setPlaying(true);
}

bool PresentationControls::actionEnabled(PresentationAction action) const {
    if (action == PresentationAction::Play) return playEnabled_;
    if (action == PresentationAction::Pause) return pauseEnabled_;
    return true;
}

void PresentationControls::setPlaying(bool playing) {
    runFlags_.playing = playing;
    playEnabled_ = !playing;
    pauseEnabled_ = playing;
    window_.setActionEnabled(PresentationAction::Play, playEnabled_);
    window_.setActionEnabled(PresentationAction::Pause, pauseEnabled_);
}

void PresentationControls::showControlStrip() {
    stripVisible_ = true;
    window_.setStripVisible(true);
    // Every move restarts the 5-second countdown.
    hideTimer_.setEnabled(false);
    hideTimer_.setInterval(kStripHideMilliseconds);
    hideTimer_.setEnabled(true);
    cursor_.set(true);
}

void PresentationControls::PresPanelHideTimerTimer() {
    // Switched off before the cursor test, so the early return leaves no countdown running; only
    // ShowStrip arms the timer again.
    hideTimer_.setEnabled(false);
    // While the cursor rests on the strip it stays, until the next move.
    const ScreenPoint cursor = window_.cursorPosition();
    if (strip_.contains(cursor.x, cursor.y)) return;
    stripVisible_ = false;
    window_.setStripVisible(false);
    cursor_.set(false);
}

// With no transition running it returns at once, without the wait and with TransSkip untouched.
void PresentationControls::skipRunningTransition() {
    if (!transition_.TransBusy) return;
    transition_.TransSkip = true;
    clock_.sleep(kSkipWaitMilliseconds);
}

void PresentationControls::ActNextExecute() {
    skipRunningTransition();
    driver_.startTimerAtOnce();
}

void PresentationControls::ActBackExecute() {
    skipRunningTransition();
    // The next item to load becomes the one on screen, and one sequential step
    // back from it is the item before. Random and shuffle draw their next item.
    ItemSequence& sequence = driver_.sequence();
    sequence.CurrentIndex = sequence.PreviousIndex;
    sequence.StepBack = true;
    driver_.ChooseNextCounter();
    driver_.startTimerAtOnce();
}

void PresentationControls::ActPlayExecute() {
    setPlaying(true);
    // While a transition runs, its end restarts the timer.
    if (!transition_.TransBusy) driver_.startTimerAtOnce();
}

// No wait follows as it does in Next and Back, because no other item is asked for here.
void PresentationControls::ActPauseExecute() {
    setPlaying(false);
    driver_.timer().setEnabled(false);
    transition_.TransSkip = true;
}

void PresentationControls::ActCloseExecute() {
    window_.closeWindow();
}

void PresentationControls::ApplicationEventsMinimize() {
    // The qualified name is needed: unqualified, lookup would stop at this member, which takes no
    // arguments.
    glimmora::ApplicationEventsMinimize(runFlags_, window_);
}

void ApplicationEventsMinimize(const RunFlags& runFlags, WindowHost& window) {
    if (!runFlags.show) return;
    window.hideWindow();
    window.startSelfAgain();
    window.closeWindow();
}

}  // namespace glimmora
