// The transition runner with a real worker thread: the flags, effect 0, the final
// copy, the completion handler, failures, and a user-interface thread that serves
// the worker's draws through a queue, as a windowed player does.

#include "trans/transition_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "core/blit.h"
#include "tests/trans/effect_pictures.h"
#include "trans/headless_surface.h"

namespace glimmora::test {
namespace {

// A screen owned by the thread that made it (the "user-interface thread"): draws
// from any other thread are queued and wait until that thread runs them in
// processEvents; posted tasks run there too.
class QueuedScreen final : public Surface, public UiDispatcher {
  public:
    QueuedScreen(int w, int h)
        : screen(codedPicture(kOldTag, w, h)), owner_(std::this_thread::get_id()) {}

    void draw(const Bitmap32& picture, const Rect& src, const Rect& dst) override {
        if (std::this_thread::get_id() == owner_) {
            drawHere(picture, src, dst);
            return;
        }
        std::packaged_task<void()> task([&] { drawHere(picture, src, dst); });
        std::future<void> done = task.get_future();
        post([&task] { task(); });
        done.get();
    }
    void grab(Bitmap32& into) override { copyRect(into, into.bounds(), screen, into.bounds()); }
    void stepPainted() override {
        std::lock_guard lock(mutex_);
        ++steps_;
        if (onStep) onStep(steps_);
    }

    void post(std::function<void()> task) override {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
        }
        wake_.notify_one();
    }
    void processEvents() override {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(1), [&] { return !queue_.empty(); });
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
    }
    // Runs what is queued until nothing more arrives for a moment.
    void drain() {
        for (int idle = 0; idle < 20;) {
            bool empty;
            {
                std::lock_guard lock(mutex_);
                empty = queue_.empty();
            }
            if (empty) ++idle;
            processEvents();
        }
    }
    int steps() {
        std::lock_guard lock(mutex_);
        return steps_;
    }

    Bitmap32 screen;
    std::function<void(int step)> onStep;  // on the worker, under the lock

  private:
    void drawHere(const Bitmap32& picture, const Rect& src, const Rect& dst) {
        ASSERT_EQ(std::this_thread::get_id(), owner_);
        copyRect(screen, dst, picture, src);
    }

    std::thread::id owner_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    int steps_ = 0;
};

struct RunnerFixture : ::testing::Test {
    VirtualClock clock;
    Random random{5};
    BitmapPool pool;
    QueuedScreen ui{60, 40};
    TransitionRunner runner{clock, random, pool, ui};
    const Bitmap32 picture = codedPicture(kNewTag, 60, 40);
    int completions = 0;
    TransitionRunner::CompletionHandler countCompletion() {
        return [this] { ++completions; };
    }
};

TEST_F(RunnerFixture, EffectZeroCopiesAtOnceWithoutAThread) {
    runner.StartTransition(ui, picture, 0, 9, 32, false, countCompletion());
    EXPECT_FALSE(runner.state().TransBusy);
    EXPECT_EQ(runner.state().TransThread.load(), nullptr);
    EXPECT_EQ(ui.screen, picture);
    ui.drain();
    EXPECT_EQ(completions, 0);
}

TEST_F(RunnerFixture, PlaysOnAWorkerAndReportsOnceOnTheUiThread) {
    const auto uiThread = std::this_thread::get_id();
    std::thread::id handlerThread;
    runner.StartTransition(ui, picture, 23, 9, 8, false, [&] {
        handlerThread = std::this_thread::get_id();
        ++completions;
    });
    EXPECT_NE(runner.state().TransThread.load(), nullptr);
    runner.waitUntilIdle();
    ui.drain();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(handlerThread, uiThread);
    EXPECT_EQ(ui.steps(), 8);
    EXPECT_EQ(ui.screen, picture);
    EXPECT_EQ(runner.state().TransThread.load(), nullptr);
    EXPECT_EQ(pool.idleCount(), 3u);  // the three pictures went back to the pool
}

// A picture handed over is the transition's new picture itself: the screen
// ends the same, and the transition took only two buffers of its own, so the
// pool holds the handed-over buffer and those two afterwards.
TEST_F(RunnerFixture, AHandedOverPictureIsTheNewPictureWithoutACopy) {
    Bitmap32 handedOver = pool.acquire(picture.width(), picture.height());
    copyRect(handedOver, handedOver.bounds(), picture, picture.bounds());
    const Pixel* buffer = handedOver.bits();
    runner.StartTransition(ui, std::move(handedOver), 23, 9, 8, true, countCompletion());
    ui.drain();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ui.screen, picture);
    EXPECT_EQ(pool.idleCount(), 3u);
    std::vector<Bitmap32> idle;
    for (int i = 0; i < 3; ++i) idle.push_back(pool.acquire(picture.width(), picture.height()));
    EXPECT_TRUE(std::any_of(idle.begin(), idle.end(),
                            [&](const Bitmap32& b) { return b.bits() == buffer; }));
}

TEST_F(RunnerFixture, WaitReturnsOnlyWhenTheTransitionHasEnded) {
    runner.StartTransition(ui, picture, 5, 9, 16, true, countCompletion());
    EXPECT_FALSE(runner.state().TransBusy);
    EXPECT_EQ(ui.screen, picture);
}

TEST_F(RunnerFixture, SkipStopsAtTheNextStepAndTheFinalCopyCompletes) {
    ui.onStep = [this](int step) {
        if (step == 3) runner.state().TransSkip = true;
    };
    runner.StartTransition(ui, picture, 23, 9, 50, true, countCompletion());
    EXPECT_EQ(ui.steps(), 3);
    EXPECT_EQ(ui.screen, picture);
}

TEST_F(RunnerFixture, AbortWithoutFinalCopyKeepsTheHalfFinishedScreen) {
    ui.onStep = [this](int step) {
        if (step == 2) {
            runner.state().TransNoFinalCopy = true;
            runner.state().TransAbort = true;
        }
    };
    runner.StartTransition(ui, picture, 23, 9, 4, true, countCompletion());
    ui.drain();
    EXPECT_EQ(ui.steps(), 2);
    EXPECT_EQ(completions, 1);
    // Two of four strips: the left half is new, the right half still old.
    EXPECT_EQ(ui.screen.pixel(29, 7), codedPixel(kNewTag, 29, 7));
    EXPECT_EQ(ui.screen.pixel(30, 7), codedPixel(kOldTag, 30, 7));
}

TEST_F(RunnerFixture, StartingWhileBusySkipsTheRunningOneFirst) {
    for (int effect : {1, 30, 69, 70, 0, 12})
        runner.StartTransition(ui, picture, effect, 9, 400, false, countCompletion());
    runner.waitUntilIdle();
    ui.drain();
    EXPECT_EQ(completions, 5);  // every worker reported; effect 0 has none
    EXPECT_EQ(ui.screen, picture);
}

TEST_F(RunnerFixture, StepsBelowOneBecomeOne) {
    runner.StartTransition(ui, picture, 23, 9, 0, true);
    EXPECT_EQ(runner.state().TransSteps, 1);
    EXPECT_EQ(ui.screen, picture);
}

// A surface whose draws fail from the third on: the effect ends quietly, the
// handler still runs once and the pictures go back to the pool.
class FailingSurface final : public Surface {
  public:
    explicit FailingSurface(Bitmap32& s) : screen(s) {}
    void draw(const Bitmap32& picture, const Rect& src, const Rect& dst) override {
        if (++draws >= 3) throw std::runtime_error("device lost");
        copyRect(screen, dst, picture, src);
    }
    void grab(Bitmap32& into) override { copyRect(into, into.bounds(), screen, into.bounds()); }
    Bitmap32& screen;
    std::atomic<int> draws{0};
};

TEST(TransitionRunner, AFailingEffectStillReportsOnce) {
    VirtualClock clock;
    Random random;
    BitmapPool pool;
    InlineDispatcher ui;
    Bitmap32 screen = codedPicture(kOldTag, 30, 20);
    FailingSurface surface(screen);
    std::atomic<int> completions{0};
    {
        TransitionRunner runner(clock, random, pool, ui);
        runner.StartTransition(surface, codedPicture(kNewTag, 30, 20), 23, 9, 10, true,
                               [&] { ++completions; });
        EXPECT_FALSE(runner.state().TransBusy);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(surface.draws, 3);  // no final copy after the failure
    EXPECT_EQ(pool.idleCount(), 3u);
}

TEST(TransitionRunner, NumbersOutsideTheCatalogueBecomeARandomEffect) {
    VirtualClock clock;
    BitmapPool pool;
    TransitionState state;
    state.TransSteps = 4;
    for (int effect : {121, -5, 1000}) {
        Bitmap32 screen = codedPicture(kOldTag, 20, 10);
        HeadlessSurface surface(screen);
        TransitionContext context(effect, surface, codedPicture(kNewTag, 20, 10), 9, state, clock,
                                  pool, 3);
        context.Execute();
        EXPECT_GE(context.Effect, 1);
        EXPECT_LE(context.Effect, 120);
        EXPECT_EQ(screen, codedPicture(kNewTag, 20, 10));
    }
}

// Pacing: a step lasts at least FrameDelay on the clock, and a stop flag raised
// during the wait ends it within a slice.
TEST(TransitionRunner, StepsArePacedByTheFrameDelay) {
    VirtualClock clock;
    BitmapPool pool;
    TransitionState state;
    Bitmap32 screen = codedPicture(kOldTag, 40, 10);
    std::vector<uint32_t> times;
    playEffect(screen, codedPicture(kNewTag, 40, 10), {23, 5, 9, 1}, clock, pool, state,
               [&](const Bitmap32&) { times.push_back(clock.tickCount()); });
    ASSERT_EQ(times.size(), 5u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 9u);
}

}  // namespace
}  // namespace glimmora::test
