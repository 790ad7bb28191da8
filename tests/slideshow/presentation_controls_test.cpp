// The presentation's strip and actions, driving a whole show under the
// virtual clock.

#include "slideshow/presentation_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/slideshow/show_harness.h"
#include "tests/support/recording_window.h"

namespace glimmora::test {
namespace {

// Seconds an item stays when its own entry in ItemSeconds is 0, as itemsOf leaves it; the literal
// 5000 ms advances to item 1 below depend on this value.
constexpr int32_t kSeconds = 5;

// Puts the real controls on top of a ShowHarness and starts the run in its constructor, so a test
// begins with item 0 already shown. The hide timer comes from the show's own scheduler, so a
// single advance() moves slides, transition and strip together.
struct Presentation {
    explicit Presentation(SlideshowItems items, int32_t order = kOrderSequential, uint64_t seed = 7)
        : show(std::move(items), {kSeconds, order}, seed),
          hideTimer(show.scheduler.createTimer()),
          cursor(window),
          controls(show.driver, show.transition, show.flags, hideTimer, show.clock, window, cursor,
                   controlStripRect(1920, 1080)) {
        // Outside the strip's rectangle (x from 863, y from 1019), so the hide timer's tick may
        // hide the strip unless a test moves the cursor onto it.
        window.cursor = {10, 10};
        show.flags.show = true;
        show.flags.presentation = true;
        hideTimer.setTickHandler([this] { controls.PresPanelHideTimerTimer(); });
        controls.start();
        show.driver.startSlideshow();
    }
    bool playEnabled() { return window.actionEnabled[PresentationAction::Play]; }
    bool pauseEnabled() { return window.actionEnabled[PresentationAction::Pause]; }

    // Members are built in this order: hideTimer needs the show's scheduler, cursor needs window,
    // and controls takes all of them, so it comes last and is destroyed first.
    ShowHarness show;
    VirtualTimer& hideTimer;
    RecordingWindow window;
    CursorSwitch cursor;
    PresentationControls controls;
};

TEST(PresentationControls, StripPlacement) {
    // The strip is 193 by 41, centred with the half pixel dropped and 20 above the bottom edge:
    // (1920 - 193) / 2 = 863.5 gives 863, and 1080 - 20 - 41 = 1019.
    EXPECT_EQ(controlStripRect(1920, 1080), (Rect{863, 1019, 1056, 1060}));
    EXPECT_EQ(controlStripRect(1366, 768), (Rect{586, 707, 779, 748}));
}

TEST(PresentationControls, StartsPlayingWithStripAndCursorHidden) {
    Presentation p(itemsOf(3));
    EXPECT_TRUE(p.show.flags.playing);
    EXPECT_FALSE(p.playEnabled());
    EXPECT_TRUE(p.pauseEnabled());
    EXPECT_EQ(p.window.log, (std::vector<std::string>{"-strip"}));
    EXPECT_FALSE(p.cursor.visible());  // it starts hidden: nothing to change
    EXPECT_FALSE(p.hideTimer.enabled());
}

TEST(PresentationControls, EveryMoveRestartsTheHideTimer) {
    Presentation p(itemsOf(3));
    p.window.log.clear();
    p.controls.showControlStrip();
    p.show.scheduler.advance(3000);
    p.controls.showControlStrip();
    p.show.scheduler.advance(3000);
    p.controls.showControlStrip();
    // Moves came at 0, 3000 and 6000 ms. A countdown that was not restarted would have ended at
    // 5000; this one ends exactly 5000 ms after the last move, at 11000.
    p.show.scheduler.advance(4999);
    EXPECT_TRUE(p.controls.stripVisible());
    p.show.scheduler.advance(1);
    EXPECT_FALSE(p.controls.stripVisible());
    EXPECT_FALSE(p.hideTimer.enabled());
    EXPECT_EQ(p.window.log.back(), "-cursor");
}

TEST(PresentationControls, StripStaysWhileTheCursorRestsOnIt) {
    Presentation p(itemsOf(3));
    p.window.cursor = {900, 1030};
    p.controls.showControlStrip();
    p.show.scheduler.advance(60000);
    EXPECT_TRUE(p.controls.stripVisible());
    EXPECT_FALSE(p.hideTimer.enabled());
    // One tick in 60 seconds: the timer switched itself off on finding the cursor over the strip
    // instead of polling, so only another move can lead to hiding.
    EXPECT_EQ(p.hideTimer.tickCount(), 1u);
    // The next move starts the countdown again; now the cursor is elsewhere.
    p.window.cursor = {5, 5};
    p.controls.showControlStrip();
    p.show.scheduler.advance(5000);
    EXPECT_FALSE(p.controls.stripVisible());
}

TEST(PresentationControls, PauseDuringATransitionStopsItAndPlayShowsTheNextAtOnce) {
    Presentation p(itemsOf(4));
    // A transition lasts 400 ms in steps of 10, so 30 ms past the display time falls well inside
    // it.
    p.show.scheduler.advance(5000 + 30);  // item 1's transition is running
    ASSERT_TRUE(p.show.transition.TransBusy);
    p.controls.ActPauseExecute();
    EXPECT_TRUE(p.playEnabled());
    EXPECT_FALSE(p.pauseEnabled());
    p.show.scheduler.advance(p.show.kStepMs);  // the effect stops at its next step
    EXPECT_FALSE(p.show.transition.TransBusy);
    EXPECT_EQ(p.show.driver.timerState(), SlideTimerState::HeldByPause);
    p.show.scheduler.advance(60000);
    // Item 1 counts as shown although its transition was cut short; the pause then holds it for
    // the whole minute.
    EXPECT_EQ(p.show.shownIndices(), (std::vector<int32_t>{0, 1}));

    const uint64_t playAt = p.show.scheduler.now();
    p.controls.ActPlayExecute();
    EXPECT_FALSE(p.playEnabled());
    p.show.scheduler.advance(1);
    ASSERT_EQ(p.show.shown.size(), 3u);
    EXPECT_EQ(p.show.shown[2].index, 2);
    // Play does not begin a fresh five-second wait: the next item comes on the timer's first
    // millisecond.
    EXPECT_EQ(p.show.shown[2].time, playAt + 1);
}

TEST(PresentationControls, NextSkipsTheRunningTransitionAndShowsTheNextItem) {
    Presentation p(itemsOf(4));
    p.show.scheduler.advance(5000 + 30);
    ASSERT_TRUE(p.show.transition.TransBusy);
    const uint64_t pressedAt = p.show.scheduler.now();
    p.controls.ActNextExecute();
    // LoadImage clears TransSkip when it starts a transition, so the flag still being set shows
    // that item 2 has not been loaded yet.
    EXPECT_TRUE(p.show.transition.TransSkip);
    // The press itself moves the virtual clock on by the skip wait before it returns.
    EXPECT_EQ(p.show.scheduler.now(), pressedAt + kSkipWaitMilliseconds);
    p.show.scheduler.advance(1);
    ASSERT_EQ(p.show.shown.size(), 3u);
    EXPECT_EQ(p.show.shown[2].index, 2);
}

TEST(PresentationControls, NextWhilePausedShowsOneItemAndStays) {
    Presentation p(itemsOf(4));
    p.controls.ActPauseExecute();
    p.controls.ActNextExecute();
    p.show.scheduler.advance(60000);
    EXPECT_EQ(p.show.shownIndices(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(p.show.driver.timerState(), SlideTimerState::HeldByPause);
}

TEST(PresentationControls, BackInSequentialOrderShowsThePreviousItem) {
    Presentation p(itemsOf(4));
    p.controls.ActBackExecute();  // item 0 on screen: back to the last item
    // One millisecond for the item to appear and 400 for its transition to end, so the next press
    // finds no transition running.
    p.show.scheduler.advance(1 + p.show.transitionMs);
    p.controls.ActBackExecute();
    p.show.scheduler.advance(1 + p.show.transitionMs);
    p.controls.ActBackExecute();
    p.show.scheduler.advance(1);
    EXPECT_EQ(p.show.shownIndices(), (std::vector<int32_t>{0, 3, 2, 1}));
}

// In shuffle order Back does not go back: it passes over the item already
// chosen and shows the one after it in the cycle, so a run of Back presses
// shows every second item of the cycle that Next presses walk through.
TEST(PresentationControls, BackInShuffleOrderMovesOnThroughTheCycle) {
    // Equal seeds deal both shows the same cycle, which makes their items comparable by position.
    Presentation back(itemsOf(5), kOrderShuffle, 21);
    Presentation next(itemsOf(5), kOrderShuffle, 21);
    for (int i = 0; i < 12; ++i) {
        if (i < 6) back.controls.ActBackExecute();
        next.controls.ActNextExecute();
        back.show.scheduler.advance(1 + back.show.transitionMs);
        next.show.scheduler.advance(1 + next.show.transitionMs);
    }
    const auto b = back.show.shownIndices();
    const auto n = next.show.shownIndices();
    // The first item plus six presses. The remaining six rounds last only 6 * 401 = 2406 ms, too
    // short for the slide timer to add an item of its own.
    ASSERT_EQ(b.size(), 7u);
    ASSERT_EQ(n.size(), 13u);
    // For example, the third Back press shows what the sixth Next press shows: b[3] equals n[6].
    for (size_t i = 0; i < b.size(); ++i) EXPECT_EQ(b[i], n[2 * i]) << i;
}

// In random order Back never brings back the item on screen.
TEST(PresentationControls, BackInRandomOrderNeverRepeatsTheItemOnScreen) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        Presentation p(itemsOf(4), kOrderRandom, seed);
        // Twelve presses on four items run through several deals, so the joins between deals,
        // where a repeat could arise, are covered too.
        for (int i = 0; i < 12; ++i) {
            p.controls.ActBackExecute();
            p.show.scheduler.advance(1 + p.show.transitionMs);
        }
        const auto shown = p.show.shownIndices();
        ASSERT_EQ(shown.size(), 13u);
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]);
    }
}

TEST(PresentationControls, CloseAndMinimise) {
    Presentation p(itemsOf(2));
    p.window.log.clear();
    p.controls.ActCloseExecute();
    EXPECT_EQ(p.window.log, (std::vector<std::string>{"close"}));
    p.window.log.clear();
    p.controls.ApplicationEventsMinimize();
    // The vectors compare entry by entry, so the order is checked as well: hidden first, then the
    // new start, and the close last.
    EXPECT_EQ(p.window.log, (std::vector<std::string>{"hide", "start self", "close"}));
    p.window.log.clear();
    p.show.flags.show = false;  // not a show run: minimising does nothing
    p.controls.ApplicationEventsMinimize();
    EXPECT_TRUE(p.window.log.empty());
}

}  // namespace
}  // namespace glimmora::test
