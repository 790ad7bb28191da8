// The slideshow driver as a whole show under a virtual clock: which item each
// tick shows, when, and whether the slide timer runs, is held or stops.

#include "slideshow/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/slideshow/show_harness.h"

namespace glimmora::test {
namespace {

constexpr uint32_t kSeconds = 5;

struct SequenceCase {
    const char* name;
    int32_t count;
    bool introFirst;
    int32_t order;
    bool firstIsFlash;
    std::vector<int32_t> expected;  // LoadImage indices during 7 intervals
};

class DriverSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(DriverSequence, ShowsTheExpectedItems) {
    const SequenceCase& c = GetParam();
    SlideshowItems items = itemsOf(c.count, c.introFirst);
    items.firstItemIsFlash = c.firstIsFlash;
    ShowHarness show(items, {kSeconds, c.order});
    show.transitionMs = 0;  // plain timing: one item per interval
    show.driver.startSlideshow();
    show.scheduler.advance(7 * kSeconds * 1000 - 1);
    EXPECT_EQ(show.shownIndices(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriverSequence,
    ::testing::Values(
        // No items: only the backdrop, and the timer never runs.
        SequenceCase{"NoItems", 0, false, 0, false, {-1}},
        // One item: shown once; the timer stays off.
        SequenceCase{"OneItem", 1, false, 0, false, {0}},
        SequenceCase{"OneItemIntro", 1, true, 1, false, {0}},
        // A single Flash movie keeps the timer running.
        SequenceCase{"OneFlashItem", 1, false, 0, true, {0, 0, 0, 0, 0, 0, 0}},
        SequenceCase{"Sequential", 3, false, 0, false, {0, 1, 2, 0, 1, 2, 0}},
        // The introduction is shown at the start only.
        SequenceCase{"IntroSequential", 4, true, 0, false, {0, 1, 2, 3, 1, 2, 3}},
        SequenceCase{"IntroTwoItems", 2, true, 0, false, {0, 1, 1, 1, 1, 1, 1}},
        // An unknown order stays on its item ...
        SequenceCase{"UnknownOrder", 3, false, 7, false, {0, 0, 0, 0, 0, 0, 0}},
        SequenceCase{"NegativeOrder", 3, false, -1, false, {0, 0, 0, 0, 0, 0, 0}},
        // ... but never stays on the introduction (the advance must end).
        SequenceCase{"UnknownOrderIntro", 3, true, 3, false, {0, 1, 1, 1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Driver, NoItemsClearsTheEffectAndNeverRunsTheTimer) {
    ShowHarness show(itemsOf(0), {kSeconds, 0});
    show.driver.startSlideshow();
    EXPECT_EQ(show.driver.CurrentIndex(), -1);
    EXPECT_TRUE(show.effect.empty());
    EXPECT_EQ(show.driver.timerState(), SlideTimerState::Stopped);
    show.scheduler.advance(60000);
    EXPECT_EQ(show.slideTimer.tickCount(), 0u);
}

TEST(Driver, IntroWithTwoItemsShowsItemOneByTransitionThenByPlainCopy) {
    ShowHarness show(itemsOf(2, true), {kSeconds, 0});
    show.driver.startSlideshow();
    EXPECT_EQ(show.effect, "\x05\x17");  // the first advance (from item 0) keeps the effects
    show.scheduler.advance(3 * kSeconds * 1000 + 2 * show.transitionMs);
    ASSERT_GE(show.shown.size(), 3u);
    EXPECT_FALSE(show.shown[0].transition);
    EXPECT_EQ(show.shown[1].index, 1);
    EXPECT_TRUE(show.shown[1].transition);
    // The second advance starts from item 1 and clears the effect selection.
    EXPECT_TRUE(show.effect.empty());
    for (size_t i = 2; i < show.shown.size(); ++i) {
        EXPECT_EQ(show.shown[i].index, 1);
        EXPECT_FALSE(show.shown[i].transition);
    }
}

TEST(Driver, RandomWithTwoItemsAlternatesStrictly) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        ShowHarness show(itemsOf(2), {kSeconds, kOrderRandom}, seed);
        show.driver.startSlideshow();
        show.scheduler.advance(30 * (kSeconds * 1000 + show.transitionMs));
        const auto shown = show.shownIndices();
        ASSERT_GE(shown.size(), 25u);
        for (size_t i = 1; i < shown.size(); ++i) {
            ASSERT_NE(shown[i], shown[i - 1]) << "seed " << seed << " at " << i;
        }
    }
}

// Random: every pass shows each item once, and no pass starts with the item
// that ended the one before.
TEST(Driver, RandomShowsEveryItemOncePerPass) {
    constexpr int32_t n = 5;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        ShowHarness show(itemsOf(n), {kSeconds, kOrderRandom}, seed);
        show.transitionMs = 0;
        show.driver.startSlideshow();
        show.scheduler.advance(4 * n * kSeconds * 1000 - 1);
        const auto shown = show.shownIndices();
        ASSERT_EQ(shown.size(), size_t(4 * n));
        std::set<std::vector<int32_t>> passes;
        for (size_t pass = 0; pass < 4; ++pass) {
            std::vector<int32_t> items(shown.begin() + pass * n, shown.begin() + (pass + 1) * n);
            passes.insert(items);
            if (pass > 0) {
                EXPECT_NE(items.front(), shown[pass * n - 1]) << "seed " << seed;
            }
            std::sort(items.begin(), items.end());
            EXPECT_EQ(items, (std::vector<int32_t>{0, 1, 2, 3, 4})) << "seed " << seed;
        }
        EXPECT_GT(passes.size(), 1u) << "every pass dealt the same order, seed " << seed;
    }
}

// Shuffle: one dealt order for the whole run, cycled through: every run of n
// consecutive items is the same cycle, and it differs between seeds.
TEST(Driver, ShuffleCyclesTheDealtOrder) {
    constexpr int32_t n = 6;
    std::set<std::vector<int32_t>> cycles;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        ShowHarness show(itemsOf(n), {kSeconds, kOrderShuffle}, seed);
        show.transitionMs = 0;
        show.driver.startSlideshow();
        show.scheduler.advance(3 * n * kSeconds * 1000 - 1);
        const auto shown = show.shownIndices();
        ASSERT_EQ(shown.size(), size_t(3 * n));
        std::vector<int32_t> cycle(shown.begin(), shown.begin() + n);
        cycles.insert(cycle);
        std::sort(cycle.begin(), cycle.end());
        EXPECT_EQ(cycle, (std::vector<int32_t>{0, 1, 2, 3, 4, 5})) << "seed " << seed;
        for (size_t i = n; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i], shown[i - n]) << "seed " << seed << " at " << i;
        }
    }
    EXPECT_GT(cycles.size(), 5u);
}

// With an introduction, item 0 never comes back, whatever the order.
TEST(Driver, IntroIsShownOnlyAtTheStartInEveryOrder) {
    for (int32_t order : {kOrderSequential, kOrderRandom, kOrderShuffle}) {
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            ShowHarness show(itemsOf(4, true), {kSeconds, order}, seed);
            show.transitionMs = 0;
            show.driver.startSlideshow();
            show.scheduler.advance(30 * kSeconds * 1000 - 1);
            const auto shown = show.shownIndices();
            ASSERT_EQ(shown.size(), 30u);
            EXPECT_EQ(shown[0], 0);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 1)
                << "order " << order << " seed " << seed;
            EXPECT_EQ(std::set<int32_t>(shown.begin(), shown.end()),
                      (std::set<int32_t>{0, 1, 2, 3}));
        }
    }
}

TEST(Driver, DesktopStartShowsTheFirstItemAgainAfterOneMillisecond) {
    ShowHarness show(itemsOf(3), {kSeconds, 0});
    show.DesktopStart = true;
    show.driver.startSlideshow();
    ASSERT_EQ(show.shown.size(), 1u);
    EXPECT_TRUE(show.shown[0].overDesktop);
    EXPECT_FALSE(show.shown[0].transition);
    EXPECT_FALSE(show.DesktopStart);  // later items never start from the desktop
    EXPECT_EQ(show.slideTimer.interval(), 1u);

    show.scheduler.advance(1);
    ASSERT_EQ(show.shown.size(), 2u);
    EXPECT_EQ(show.shown[1].time, 1u);
    EXPECT_EQ(show.shown[1].index, show.shown[0].index);
    EXPECT_FALSE(show.shown[1].overDesktop);
    EXPECT_TRUE(show.shown[1].transition);
    // Then the show goes on as usual.
    show.scheduler.advance(show.transitionMs + kSeconds * 1000);
    ASSERT_EQ(show.shown.size(), 3u);
    EXPECT_EQ(show.shown[2].index, 1);
}

// A first item that is a video clears DesktopStart inside LoadImage: the
// start then advances as usual and the clip holds the timer.
TEST(Driver, DesktopStartWithAVideoFirstItem) {
    ShowHarness show(itemsOf(3), {kSeconds, 0});
    show.DesktopStart = true;
    show.videoItems = {0};
    show.onLoad = [&show](int32_t index) {
        if (index == 0) show.DesktopStart = false;
    };
    show.driver.startSlideshow();
    EXPECT_EQ(show.driver.CurrentIndex(), 1);
    EXPECT_EQ(show.driver.timerState(), SlideTimerState::HeldByVideo);
    show.endVideo();
    show.scheduler.advance(1);
    EXPECT_EQ(show.shownIndices(), (std::vector<int32_t>{0, 1}));
}

// The interval after an item is its own ItemSeconds when above 0, else Seconds,
// and it runs from the end of the item's transition.
TEST(Driver, ItemSecondsTimesTheIntervalAfterTheItem) {
    ShowHarness show(itemsOf(4, false, {0, 3, -2, 1}), {kSeconds, 0});
    show.driver.startSlideshow();
    show.scheduler.advance(30000);
    const uint64_t t = show.transitionMs;
    const std::vector<uint64_t> expected = {
        0,                                      // item 0 at once
        5000,                                   // Seconds after item 0
        5000 + t + 3000,                        // item 1: 3 s after its transition
        5000 + t + 3000 + t + 5000,             // item 2: -2 falls back to Seconds
        5000 + t + 3000 + t + 5000 + t + 1000,  // item 3: 1 s
    };
    ASSERT_GE(show.shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(show.shown[i].time, expected[i]) << "item " << show.shown[i].index;
    }
}

TEST(Driver, SecondsBelowOneCountAsOneSecond) {
    ShowHarness show(itemsOf(3), {0, 0});
    show.transitionMs = 0;
    show.driver.startSlideshow();
    show.scheduler.advance(2000);
    EXPECT_EQ(show.shownIndices(), (std::vector<int32_t>{0, 1, 2}));
}

TEST(Driver, TimerStatesFollowTransitionVideoPauseAndEnd) {
    ShowHarness show(itemsOf(3), {kSeconds, 0});
    show.videoItems = {1};
    show.driver.startSlideshow();
    EXPECT_EQ(show.driver.timerState(), SlideTimerState::Waiting);

    show.scheduler.advance(5000);  // item 1 is a video: the timer waits for its end
    EXPECT_EQ(show.driver.timerState(), SlideTimerState::HeldByVideo);
    show.scheduler.advance(60000);
    EXPECT_EQ(show.shown.size(), 2u);
    show.endVideo();
    show.scheduler.advance(1);  // the clip's end brings the next item at once
    ASSERT_EQ(show.shown.size(), 3u);
    EXPECT_EQ(show.shown[2].index, 2);
    EXPECT_EQ(show.driver.timerState(), SlideTimerState::HeldByTransition);

    show.scheduler.advance(show.transitionMs);
    EXPECT_EQ(show.driver.timerState(), SlideTimerState::Waiting);
    EXPECT_GT(show.animateGifCalls, 0);

    show.driver.Suspend();
    EXPECT_TRUE(show.flags.suspended);
    EXPECT_EQ(show.driver.timerState(), SlideTimerState::HeldByEnd);
    show.driver.Resume();
    EXPECT_FALSE(show.flags.suspended);
    EXPECT_EQ(show.driver.timerState(), SlideTimerState::Waiting);
}

TEST(Driver, PausedPresentationHoldsAfterTheCurrentItem) {
    ShowHarness show(itemsOf(3), {kSeconds, 0});
    show.flags.presentation = true;
    show.flags.playing = false;
    show.driver.startSlideshow();
    EXPECT_EQ(show.driver.timerState(), SlideTimerState::HeldByPause);
    show.scheduler.advance(60000);
    EXPECT_EQ(show.shown.size(), 1u);
    // A tick started by hand (Next) shows one item; the end of its transition
    // leaves the timer held.
    show.slideTimer.setInterval(1);
    show.slideTimer.setEnabled(true);
    show.scheduler.advance(60000);
    EXPECT_EQ(show.shownIndices(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(show.driver.timerState(), SlideTimerState::HeldByPause);
}

TEST(Driver, EndRequestedDuringATransitionFinishesFromRestartTimer) {
    ShowHarness show(itemsOf(3), {kSeconds, 0});
    show.driver.startSlideshow();
    show.scheduler.advance(5000 + 10);  // item 1's transition is running
    ASSERT_TRUE(show.transition.TransBusy);
    show.transition.TransAbort = true;
    const int animateBefore = show.animateGifCalls;
    show.scheduler.advance(show.transitionMs);
    EXPECT_EQ(show.finishCalls, (std::vector<bool>{true}));
    EXPECT_EQ(show.bannerCalls, 1);
    EXPECT_EQ(show.animateGifCalls, animateBefore);
    // A later tick only repeats the request; it shows nothing.
    show.scheduler.advance(kSeconds * 1000);
    EXPECT_EQ(show.finishCalls, (std::vector<bool>{true, true}));
    EXPECT_EQ(show.shown.size(), 2u);
}

TEST(Driver, ItemsFromPackage) {
    Package package;
    package.header.PictureCount = 2;
    package.header.IntroFirst = 1;
    package.items.resize(2);
    package.items[0].Ext = ".swf";
    package.items[1].ItemSeconds = 9;
    const auto isFlash = [](std::string_view ext) { return ext == ".swf"; };
    const SlideshowItems items = slideshowItemsFromPackage(package, isFlash);
    EXPECT_EQ(items.PictureCount, 2);
    EXPECT_TRUE(items.IntroFirst);
    EXPECT_EQ(items.ItemSeconds, (std::vector<int32_t>{0, 9}));
    EXPECT_TRUE(items.firstItemIsFlash);
}

}  // namespace
}  // namespace glimmora::test
