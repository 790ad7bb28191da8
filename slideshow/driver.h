#pragma once
// The slideshow driver: the timer-driven sequence of items in a full-screen or
// presentation run.
//
// How a user interface drives it
// ------------------------------
// The main window owns one SlideshowDriver, the slide timer (a Timer whose
// tick calls TimerTimer()), the run flags and the transition flags, and
// implements SlideshowHost. Then:
//  1. At the end of start-up it calls startSlideshow(): the first item is shown
//     at once through host.LoadImage(index, overDesktop), the first advance is
//     made and the slide timer is set.
//  2. Every tick of the slide timer calls TimerTimer() on the user-interface
//     thread. TimerTimer disables the timer, asks the host to stop the GIF
//     animation and to LoadImage the chosen item, chooses the next item and sets
//     the next interval (the item's own seconds or the Seconds setting). When
//     LoadImage started a transition (TransBusy set) the timer stays held.
//  3. When a transition thread has ended, the user-interface thread calls
//     RestartTimer() (LoadImage hands it to the transition runner as completion
//     handler). It re-enables the timer and restarts the GIF animation, or, when
//     the run was asked to end meanwhile (TransAbort), finishes the run.
//  4. Around the end-of-run confirmation the shutdown calls Suspend()/Resume().
//     The driver asks its RunEnd (the run's ShutdownSequencer, given with
//     setRunEnd) to end the run and to show the exit banner.
//  5. The end of a video item and the presentation actions start the held timer
//     with startTimerAtOnce() (interval 1 ms, enabled).
// LoadImage, the GIF animation, the end of the run and the exit banner are the
// host's; the driver depends on no decoder, window or media player, so the
// whole show runs under a VirtualClock with VirtualTimer in tests.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/random.h"
#include "core/timer.h"
#include "package/package.h"
#include "slideshow/item_order.h"
#include "slideshow/run_end.h"
#include "slideshow/run_flags.h"
#include "trans/transition_state.h"

namespace glimmora {

// What the driver needs of the package.
struct SlideshowItems {
    int32_t PictureCount = 0;          // the header's item count
    bool IntroFirst = false;           // item 0 is an introduction shown only at the start
    std::vector<int32_t> ItemSeconds;  // one per item record; <= 0: use the Seconds setting
    bool firstItemIsFlash = false;     // item 0's extension names a Flash movie
};

// isFlashFile decides from an item extension (".SWF", ".FLA") whether it is a Flash movie.
SlideshowItems slideshowItemsFromPackage(const Package& package,
                                         const std::function<bool(std::string_view)>& isFlashFile);

// The settings the driver reads; they do not change during a show.
struct SlideshowSettings {
    int32_t Seconds = 5;       // default time on screen, seconds
    int32_t DisplayOrder = 0;  // 0 sequential, 1 random, 2 shuffle
};

// What the driver calls out to; implemented by the main window.
class SlideshowHost {
  public:
    virtual ~SlideshowHost() = default;
    // Shows item index (through a transition unless the first picture is
    // painted at once); overDesktop composes it over a desktop snapshot.
    virtual void LoadImage(int32_t index, bool overDesktop) = 0;
    virtual void StopGif() = 0;
    virtual void AnimateGif() = 0;
    // The item LoadImage showed last (picture or video), -1 before the first.
    virtual int32_t lastItemIndex() const = 0;
    // A video item is playing; its end restarts the slide timer.
    virtual bool videoPlaying() const = 0;
    // The in-memory DesktopStart setting; a video item clears it in LoadImage.
    virtual bool desktopStart() const = 0;
    virtual void clearDesktopStart() = 0;
    // Clears the in-memory effect selection (the stored setting is untouched).
    virtual void clearEffect() = 0;
    // CurrentIndex has advanced: index is the item the next tick shows (-1: none).
    // A host may prepare it meanwhile; nothing it does here may change what the
    // tick shows.
    virtual void nextItemChosen(int32_t /*index*/) {}
};

// Why the slide timer is not running, for the user interface and for tests.
enum class SlideTimerState {
    Stopped,           // fewer than two items, or nothing to show
    Waiting,           // enabled; the next tick shows CurrentIndex
    HeldByTransition,  // RestartTimer enables it when the transition ends
    HeldByVideo,       // the end of the clip restarts it
    HeldByPause,       // presentation paused
    HeldByEnd,         // suspended for the end-of-run confirmation, or the run is ending
};

class SlideshowDriver {
  public:
    SlideshowDriver(SlideshowItems items, SlideshowSettings settings, SlideshowHost& host,
                    Timer& timer, RunFlags& runFlags, const TransitionState& transition,
                    Random& random);

    // Start of the slideshow: first item at once, first advance, slide timer.
    void startSlideshow();
    // The slide timer's tick.
    void TimerTimer();
    // The end of a transition (runs on the user-interface thread).
    void RestartTimer();
    // Hold and release the timer and the exit filter around the end-of-run confirmation.
    void Suspend();
    void Resume();
    // Advances CurrentIndex by the order mode (also used by the Back action).
    void ChooseNextCounter();
    // Starts the held timer so that the next item comes at once (1 ms): the end
    // of a video item and the presentation's Next, Back and Play do this.
    void startTimerAtOnce();

    ItemSequence& sequence() { return sequence_; }
    const ItemSequence& sequence() const { return sequence_; }
    int32_t CurrentIndex() const { return sequence_.CurrentIndex; }
    int32_t PreviousIndex() const { return sequence_.PreviousIndex; }
    Timer& timer() { return timer_; }
    const SlideshowItems& items() const { return items_; }
    SlideTimerState timerState() const;

    // Where the end of the run goes; none: the run is not ended by the driver.
    void setRunEnd(RunEnd* runEnd) { runEnd_ = runEnd; }

    // Receives the short trace texts of the end of a run ("Restart Timer"); may be empty.
    void setTraceHook(std::function<void(std::string_view)> hook) { trace_ = std::move(hook); }

  private:
    // The item's own duration when the last shown item has one, else Seconds.
    uint32_t intervalAfterLastItem() const;
    bool pausedPresentation() const { return runFlags_.presentation && !runFlags_.playing; }

    SlideshowItems items_;
    SlideshowSettings settings_;
    SlideshowHost& host_;
    Timer& timer_;
    RunFlags& runFlags_;
    const TransitionState& transition_;
    Random& random_;
    ItemSequence sequence_;
    RunEnd* runEnd_ = nullptr;
    std::function<void(std::string_view)> trace_;
};

}  // namespace glimmora
