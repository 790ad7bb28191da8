#include "slideshow/gif_animator.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/virtual_timer.h"
#include "tests/support/gif_writer.h"
#include "tests/support/temp_dir.h"
#include "trans/headless_surface.h"

namespace glimmora::test {
namespace {

constexpr Pixel kBase = argb(255, 9, 9, 9);

// Frame colours by palette index, as drawn on the screen's centre.
char colourName(Pixel p) {
    switch (p) {
        case argb(255, 255, 0, 0):
            return 'R';
        case argb(255, 0, 255, 0):
            return 'G';
        case argb(255, 0, 0, 255):
            return 'B';
        case kBase:
            return '.';
        default:
            return '?';
    }
}

struct Drawn {
    uint64_t time;
    char colour;
    bool operator==(const Drawn&) const = default;
};

class AnimatorRun {
  public:
    // One full-size frame per colour index with its display time in hundredths.
    AnimatorRun(const std::vector<std::pair<uint8_t, int>>& frames, bool loop,
                int transparentIndex = -1,
                GifAnimator::LateFrame lateFrame = GifAnimator::LateFrame::Wait)
        : timer(scheduler.createTimer()),
          screen(8, 8),
          surface(screen),
          animator(timer, pool, lateFrame) {
        std::vector<GifFrameSpec> specs;
        for (auto [index, delay] : frames) {
            GifFrameSpec f = solidFrame(0, 0, 4, 4, index);
            f.delayHundredths = delay;
            f.transparentIndex = transparentIndex;
            // A transparent GIF's frames give their place back to the background.
            if (transparentIndex >= 0) f.disposal = DISPOSE_BACKGROUND;
            specs.push_back(f);
        }
        writeBytes(dir.file("a.gif"), writeGif(4, 4, specs, loop));
        Bitmap32 base(8, 8);
        base.fill(kBase);
        timer.setTickHandler([this] { animator.GifTimerTimer(); });
        surface.onFinal = [this](const Bitmap32& s) {
            drawn.push_back({scheduler.now(), colourName(s.pixel(4, 4))});
        };
        animator.LoadGif(dir.file("a.gif"), 0, std::move(base), {2, 2, 6, 6}, surface);
    }

    TempDir dir;
    VirtualClock clock;
    VirtualTimerScheduler scheduler{clock};
    VirtualTimer& timer;
    Bitmap32 screen;
    HeadlessSurface surface;
    BitmapPool pool;
    GifAnimator animator;
    std::vector<Drawn> drawn;
};

TEST(GifAnimator, EachFrameStaysForItsOwnTimeAndLoops) {
    AnimatorRun run({{1, 10}, {2, 20}, {3, 30}}, true);
    run.animator.AnimateGif();
    run.scheduler.advance(1 + 100 + 200 + 300 + 50);
    EXPECT_EQ(run.drawn, (std::vector<Drawn>{{1, 'R'}, {101, 'G'}, {301, 'B'}, {601, 'R'}}));
    EXPECT_TRUE(run.timer.enabled());
}

TEST(GifAnimator, WithoutLoopItRestsOnTheLastFrame) {
    AnimatorRun run({{1, 5}, {2, 5}, {3, 5}, {2, 5}, {1, 5}}, false);
    run.animator.AnimateGif();
    run.scheduler.advance(10000);
    ASSERT_EQ(run.drawn.size(), 5u);
    EXPECT_EQ(run.drawn.back(), (Drawn{201, 'R'}));
    EXPECT_FALSE(run.timer.enabled());
    EXPECT_EQ(run.animator.frameCounter(), 5);
}

TEST(GifAnimator, AZeroDisplayTimeStopsTheAnimationThere) {
    AnimatorRun run({{1, 10}, {2, 0}, {3, 10}}, true);
    run.animator.AnimateGif();
    run.scheduler.advance(10000);
    EXPECT_EQ(run.drawn, (std::vector<Drawn>{{1, 'R'}, {101, 'G'}}));
}

TEST(GifAnimator, StillGifsAndStopGifStartNothing) {
    AnimatorRun still({{1, 10}}, true);
    still.animator.AnimateGif();
    still.scheduler.advance(1000);
    EXPECT_TRUE(still.drawn.empty());

    AnimatorRun stopped({{1, 10}, {2, 10}}, true);
    stopped.animator.AnimateGif();
    stopped.scheduler.advance(50);
    stopped.animator.StopGif();
    stopped.scheduler.advance(1000);
    EXPECT_EQ(stopped.drawn.size(), 1u);
    EXPECT_FALSE(stopped.animator.loaded());
}

TEST(GifAnimator, ALongAnimationHoldsTheBaseAndTwoFramesAndGivesThemBack) {
    std::vector<std::pair<uint8_t, int>> frames;
    for (int i = 0; i < 300; ++i) frames.push_back({uint8_t(1 + i % 3), 1});
    AnimatorRun run(frames, true);
    run.animator.AnimateGif();
    run.scheduler.advance(1 + 10 * 450);  // once through and half again
    ASSERT_EQ(run.drawn.size(), 451u);
    EXPECT_EQ(run.drawn.back(), (Drawn{4501, 'R'}));  // frame 150 of the second pass
    run.animator.StopGif();
    // Every screen-sized buffer it used is back in the pool: the base and the
    // two frames composed ahead, however many frames the file has.
    EXPECT_EQ(run.pool.idleCount(), 3u);
    EXPECT_FALSE(run.animator.loaded());
}

TEST(GifAnimator, AFileThatIsNotAGifStaysAStillPicture) {
    AnimatorRun run({{1, 10}, {2, 10}}, true);
    writeBytes(run.dir.file("b.gif"), {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3});
    Bitmap32 base(8, 8);
    run.animator.LoadGif(run.dir.file("b.gif"), 0, std::move(base), {2, 2, 6, 6}, run.surface);
    run.animator.AnimateGif();
    run.scheduler.advance(1000);
    EXPECT_TRUE(run.drawn.empty());
    EXPECT_FALSE(run.timer.enabled());
}

// The player's ticks never wait for a frame: one that is not composed yet is
// looked for again a few milliseconds later. Every frame still comes, in
// order, and stays at least its own display time. (The virtual clock moves a
// millisecond at a time while the worker composes in real time.)
TEST(GifAnimator, WithoutWaitingEveryFrameComesInOrderAndStaysItsTime) {
    AnimatorRun run({{1, 2}, {2, 3}, {3, 4}}, true, -1, GifAnimator::LateFrame::LookAgain);
    run.animator.AnimateGif();
    while (run.drawn.size() < 7) {
        run.scheduler.advance(1);
        std::this_thread::yield();
    }
    const std::string colours = {run.drawn[0].colour, run.drawn[1].colour, run.drawn[2].colour,
                                 run.drawn[3].colour, run.drawn[4].colour, run.drawn[5].colour,
                                 run.drawn[6].colour};
    EXPECT_EQ(colours, "RGBRGBR");
    const int delays[] = {20, 30, 40};
    for (size_t i = 1; i < run.drawn.size(); ++i)
        EXPECT_GE(run.drawn[i].time - run.drawn[i - 1].time, uint64_t(delays[(i - 1) % 3]))
            << "frame " << i;
    EXPECT_TRUE(run.timer.enabled());
}

TEST(GifAnimator, TransparentPixelsShowTheBase) {
    AnimatorRun run({{1, 10}, {0, 10}}, false, 0);
    run.animator.AnimateGif();
    run.scheduler.advance(1000);
    EXPECT_EQ(run.drawn, (std::vector<Drawn>{{1, 'R'}, {101, '.'}}));
}

}  // namespace
}  // namespace glimmora::test
