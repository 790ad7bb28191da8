#pragma once
// A whole slideshow under a virtual clock: the real driver, its slide timer as
// a VirtualTimer, and a main window stand-in whose LoadImage records what was
// shown and plays a "transition" of a fixed length on a second virtual timer,
// ending it the way the transition runner does (TransBusy cleared, then
// RestartTimer on the user-interface thread).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/clock.h"
#include "core/random.h"
#include "core/virtual_timer.h"
#include "slideshow/driver.h"

namespace glimmora::test {

struct Shown {
    uint64_t time;     // virtual milliseconds since the start
    int32_t index;     // the item asked for (-1: none, only the backdrop)
    bool overDesktop;  // composed over a desktop snapshot
    bool transition;   // shown through a transition (else painted at once)
};

class ShowHarness : public SlideshowHost, public RunEnd {
  public:
    ShowHarness(SlideshowItems items, SlideshowSettings settings, uint64_t seed = 7)
        : slideTimer(scheduler.createTimer()),
          transitionEnd(scheduler.createTimer()),
          random(seed),
          driver(std::move(items), settings, *this, slideTimer, flags, transition, random) {
        driver.setRunEnd(this);
        slideTimer.setTickHandler([this] { driver.TimerTimer(); });
        // The transition plays in steps of kStepMs and stops early, like every
        // effect, when TransAbort or TransSkip is raised.
        transitionEnd.setTickHandler([this] {
            if (--stepsLeft > 0 && !transition.stopRequested()) return;
            transitionEnd.setEnabled(false);
            transition.TransBusy = false;
            driver.RestartTimer();
        });
    }

    // SlideshowHost
    void LoadImage(int32_t index, bool overDesktop) override {
        const bool viaTransition = !immediateShow && !effect.empty() && transitionMs > 0;
        shown.push_back({scheduler.now(), index, overDesktop, viaTransition});
        if (index >= 0 && index < driver.items().PictureCount) lastItem = index;
        if (videoItems.count(index)) {
            clipPlaying = true;
            slideTimer.setEnabled(false);
        } else if (viaTransition) {
            transition.TransBusy = true;
            transition.TransAbort = false;  // StartTransition clears the stop requests
            transition.TransSkip = false;
            stepsLeft = int32_t((transitionMs + kStepMs - 1) / kStepMs);
            transitionEnd.setInterval(kStepMs);
            transitionEnd.setEnabled(true);
        } else {
            ++animateGifCalls;  // shown at once: the animation starts right away
        }
        immediateShow = false;
        if (onLoad) onLoad(index);
    }
    void StopGif() override { ++stopGifCalls; }
    void AnimateGif() override { ++animateGifCalls; }
    // RunEnd: recorded, then handed to onFinish and onBanner.
    void FinishScreenSaver(bool exit) override {
        finishCalls.push_back(exit);
        if (onFinish) onFinish(exit);
    }
    void DisplayExitBanner() override {
        ++bannerCalls;
        if (onBanner) onBanner();
    }
    int32_t lastItemIndex() const override { return lastItem; }
    bool videoPlaying() const override { return clipPlaying; }
    bool desktopStart() const override { return DesktopStart; }
    void clearDesktopStart() override { DesktopStart = false; }
    void clearEffect() override { effect.clear(); }

    // The end of a video clip as the media player reports it.
    void endVideo() {
        clipPlaying = false;
        driver.startTimerAtOnce();
    }

    std::vector<int32_t> shownIndices() const {
        std::vector<int32_t> result;
        for (const Shown& s : shown) result.push_back(s.index);
        return result;
    }

    VirtualClock clock;
    VirtualTimerScheduler scheduler{clock};
    VirtualTimer& slideTimer;
    VirtualTimer& transitionEnd;
    RunFlags flags;
    TransitionState transition;
    Random random;

    std::string effect = "\x05\x17";  // some enabled effects
    bool immediateShow = true;        // the first picture of a run is painted at once
    bool DesktopStart = false;        // the in-memory setting
    bool clipPlaying = false;
    std::unordered_set<int32_t> videoItems;
    static constexpr uint32_t kStepMs = 10;
    int32_t stepsLeft = 0;
    uint32_t transitionMs = 400;  // 0: every picture is painted at once
    int32_t lastItem = -1;

    // Where the end of the run goes, when a test wires one.
    std::function<void(bool)> onFinish;
    std::function<void()> onBanner;
    // Called at the end of every LoadImage.
    std::function<void(int32_t)> onLoad;

    std::vector<Shown> shown;
    std::vector<bool> finishCalls;
    int stopGifCalls = 0;
    int animateGifCalls = 0;
    int bannerCalls = 0;

    SlideshowDriver driver;
};

inline SlideshowItems itemsOf(int32_t count, bool introFirst = false,
                              std::vector<int32_t> itemSeconds = {}) {
    SlideshowItems items;
    items.PictureCount = count;
    items.IntroFirst = introFirst;
    items.ItemSeconds = itemSeconds.empty() ? std::vector<int32_t>(size_t(std::max(count, 0)), 0)
                                            : std::move(itemSeconds);
    return items;
}

}  // namespace glimmora::test
