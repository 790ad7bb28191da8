/*
 * Runs the show in steps: a tick normally disables the slide timer, shows the item chosen earlier,
 * picks its successor and enables the timer again unless something holds it. The index in
 * sequence_ is therefore usually one step ahead of the screen, while the interval comes from the
 * item the host showed last. A transition, a video or a pause leaves the timer off until a later
 * call starts it. The flags behind these decisions are held by reference and read afresh at each
 * step.
 */
#include "slideshow/driver.h"

#include <algorithm>
#include <utility>

namespace glimmora {

SlideshowItems slideshowItemsFromPackage(const Package& package,
                                         const std::function<bool(std::string_view)>& isFlashFile) {
    SlideshowItems items;
    items.PictureCount = package.header.PictureCount;
    items.IntroFirst = package.header.IntroFirst != 0;
    items.ItemSeconds.reserve(package.items.size());
    for (const ItemRecord& item : package.items) items.ItemSeconds.push_back(item.ItemSeconds);
    // The order of the tests matters: front() needs a non-empty list, and calling an empty
    // std::function would throw.
    items.firstItemIsFlash =
        !package.items.empty() && isFlashFile && isFlashFile(package.items.front().Ext);
    return items;
}

SlideshowDriver::SlideshowDriver(SlideshowItems items, SlideshowSettings settings,
                                 SlideshowHost& host, Timer& timer, RunFlags& runFlags,
                                 const TransitionState& transition, Random& random)
    : items_(std::move(items)),
      settings_(settings),
      host_(host),
      timer_(timer),
      runFlags_(runFlags),
      transition_(transition),
      random_(random) {
    timer_.setEnabled(false);
    timer_.setInterval(5000);
}

void SlideshowDriver::ChooseNextCounter() {
    if (sequence_.ChooseNextCounter(items_.PictureCount, items_.IntroFirst, settings_.DisplayOrder,
                                    random_)) {
        host_.clearEffect();
    }
    host_.nextItemChosen(sequence_.CurrentIndex);
}

uint32_t SlideshowDriver::intervalAfterLastItem() const {
    int64_t seconds = settings_.Seconds;
    const int32_t last = host_.lastItemIndex();
    // An index of -1, an index beyond the records or a duration of 0 or less falls back to the
    // Seconds setting.
    if (last >= 0 && size_t(last) < items_.ItemSeconds.size() &&
        items_.ItemSeconds[size_t(last)] > 0) {
        seconds = items_.ItemSeconds[size_t(last)];
    }
    // A stored Seconds of 0 or below would give a timer that never fires and a
    // show that stands still; it counts as the panel's minimum of one second.
    if (seconds < 1) seconds = 1;
    // The product is taken in 64 bits: 5,000,000 seconds give 5,000,000,000 ms, more than the
    // 4,294,967,295 a uint32_t holds, so it is capped there instead of wrapping.
    return uint32_t(std::min<int64_t>(seconds * 1000, UINT32_MAX));
}

void SlideshowDriver::startSlideshow() {
    sequence_.CurrentIndex = -1;
    if (items_.IntroFirst && items_.PictureCount > 0) {
        sequence_.CurrentIndex = 0;
    } else {
        ChooseNextCounter();
    }
    host_.LoadImage(sequence_.CurrentIndex, host_.desktopStart());
    // LoadImage may have cleared DesktopStart (a video item does).
    const bool desktopStart = host_.desktopStart();
    // With a desktop start the index stays put, so the first tick loads the same item again.
    if (!desktopStart) ChooseNextCounter();

    if (items_.PictureCount <= 0 || host_.videoPlaying()) {
        timer_.setEnabled(false);
    } else {
        timer_.setEnabled(true);
        if (desktopStart) {
            // The same item follows at once, over the backdrop and through a transition.
            timer_.setInterval(1);
        } else {
            timer_.setInterval(intervalAfterLastItem());
            if (items_.PictureCount == 1 && !items_.firstItemIsFlash) timer_.setEnabled(false);
            if (pausedPresentation()) timer_.setEnabled(false);
        }
    }
    host_.clearDesktopStart();
}

void SlideshowDriver::TimerTimer() {
    if (transition_.TransAbort) {
        if (runEnd_) runEnd_->FinishScreenSaver(true);
        return;
    }
    timer_.setEnabled(false);
    host_.StopGif();
    // LoadImage needs the index before ChooseNextCounter moves it, and intervalAfterLastItem must
    // run after LoadImage so that the item just shown sets its own time.
    host_.LoadImage(sequence_.CurrentIndex, false);
    ChooseNextCounter();
    timer_.setInterval(intervalAfterLastItem());
    const bool hold = items_.PictureCount < 2 || host_.videoPlaying() || transition_.TransBusy ||
                      pausedPresentation();
    if (!hold) timer_.setEnabled(true);
    // A count of 1 always sets hold, so a lone Flash item is enabled again here and reloaded at
    // the next tick.
    if (items_.PictureCount == 1 && items_.firstItemIsFlash) timer_.setEnabled(true);
}

void SlideshowDriver::RestartTimer() {
    if (trace_) trace_("Restart Timer");
    // The interval set before the transition ended still stands, so enabling is enough.
    if (!pausedPresentation()) timer_.setEnabled(true);
    if (!transition_.TransAbort) {
        host_.AnimateGif();
        return;
    }
    if (!runEnd_) return;
    runEnd_->FinishScreenSaver(true);
    runEnd_->DisplayExitBanner();
}

void SlideshowDriver::startTimerAtOnce() {
    timer_.setInterval(1);
    timer_.setEnabled(true);
}

void SlideshowDriver::Suspend() {
    runFlags_.suspended = true;
    timer_.setEnabled(false);
}

void SlideshowDriver::Resume() {
    timer_.setEnabled(true);
    runFlags_.suspended = false;
}

SlideTimerState SlideshowDriver::timerState() const {
    // The first match wins: a show suspended during a transition reports HeldByEnd, not
    // HeldByTransition.
    if (timer_.enabled()) return SlideTimerState::Waiting;
    if (runFlags_.suspended || transition_.TransAbort) return SlideTimerState::HeldByEnd;
    if (transition_.TransBusy) return SlideTimerState::HeldByTransition;
    if (host_.videoPlaying()) return SlideTimerState::HeldByVideo;
    if (pausedPresentation()) return SlideTimerState::HeldByPause;
    return SlideTimerState::Stopped;
}

}  // namespace glimmora
