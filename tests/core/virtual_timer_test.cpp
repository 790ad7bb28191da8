// Timers under the virtual clock, as the slideshow tests and the headless
// renderer rely on them.

#include "core/virtual_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace glimmora::test {
namespace {

struct Fixture {
    VirtualClock clock{1000};
    VirtualTimerScheduler scheduler{clock};
    std::vector<std::string> log;

    VirtualTimer& timer(const std::string& name, uint32_t interval) {
        VirtualTimer& t = scheduler.createTimer();
        t.setTickHandler(
            [this, name] { log.push_back(name + "@" + std::to_string(scheduler.now())); });
        t.setInterval(interval);
        return t;
    }
};

TEST(VirtualTimer, FiresInDueOrderWithTheClockAtTheDueTime) {
    Fixture f;
    VirtualTimer& a = f.timer("a", 300);
    VirtualTimer& b = f.timer("b", 200);
    a.setEnabled(true);
    b.setEnabled(true);
    f.scheduler.advance(600);
    // b and a fall due together at 600: creation order decides.
    EXPECT_EQ(f.log, (std::vector<std::string>{"b@200", "a@300", "b@400", "a@600", "b@600"}));
    EXPECT_EQ(f.clock.tickCount(), 1600u);
}

TEST(VirtualTimer, IntervalChangeRestartsAndEnableTwiceDoesNot) {
    Fixture f;
    VirtualTimer& t = f.timer("t", 500);
    t.setEnabled(true);
    f.scheduler.advance(300);
    t.setEnabled(true);  // already running: the countdown goes on
    f.scheduler.advance(200);
    EXPECT_EQ(f.log, (std::vector<std::string>{"t@500"}));
    f.scheduler.advance(100);
    t.setInterval(1000);  // restarts from now (600)
    f.scheduler.advance(1500);
    EXPECT_EQ(f.log, (std::vector<std::string>{"t@500", "t@1600"}));
    t.setEnabled(false);
    t.setEnabled(true);  // a fresh countdown from 2100
    f.scheduler.advance(1000);
    EXPECT_EQ(f.log.back(), "t@3100");
}

TEST(VirtualTimer, HandlersMayRetimeOtherTimersAndSleep) {
    Fixture f;
    VirtualTimer& slow = f.timer("slow", 1000);
    VirtualTimer& fast = f.scheduler.createTimer();
    fast.setInterval(100);
    fast.setTickHandler([&] {
        f.log.push_back("fast@" + std::to_string(f.scheduler.now()));
        fast.setEnabled(false);
        f.clock.sleep(50);     // e.g. a short wait inside a handler
        slow.setInterval(30);  // restarts from 150, after the sleep
    });
    slow.setEnabled(true);
    fast.setEnabled(true);
    f.scheduler.advance(200);
    EXPECT_EQ(f.log, (std::vector<std::string>{"fast@100", "slow@180"}));
    EXPECT_EQ(f.scheduler.now(), 200u);
}

TEST(VirtualTimer, ZeroIntervalNeverFires) {
    Fixture f;
    VirtualTimer& t = f.timer("t", 0);
    t.setEnabled(true);
    EXPECT_FALSE(f.scheduler.runNext());
    f.scheduler.advance(10000);
    EXPECT_TRUE(f.log.empty());
}

// Another thread moving the clock in 1 ms sleeps, as a transition worker does:
// run alongside it, every timer fires at its due time up to the limit, while the
// other thread waits; past the limit the clock runs free and the tick is left.
TEST(VirtualTimer, RunAlongsideASleepingThreadFiresEachTickOnTime) {
    const struct {
        uint64_t limit;
        std::vector<std::string> fired;
    } cases[] = {{UINT64_MAX, {"t@30", "t@60", "t@90"}}, {60, {"t@30", "t@60"}}};
    for (const auto& c : cases) {
        Fixture f;
        f.timer("t", 30).setEnabled(true);
        std::atomic<bool> done{false};
        f.scheduler.holdClock();
        std::thread worker([&] {
            for (int i = 0; i < 100; ++i) f.clock.sleep(1);
            done = true;
        });
        f.scheduler.runAlongside([&] { return !done.load(); }, c.limit);
        worker.join();
        f.scheduler.releaseClock();
        EXPECT_EQ(f.log, c.fired) << c.limit;
        EXPECT_EQ(f.scheduler.now(), 100u);
    }
}

// A tick that must wait for the other thread to end lets it go: the thread
// finishes its sleeps and the tick due meanwhile fires when it has ended.
TEST(VirtualTimer, ReleasedSleeperRunsToItsEnd) {
    Fixture f;
    VirtualTimer& t = f.timer("t", 30);
    std::atomic<bool> done{false};
    t.setTickHandler([&] {
        f.log.push_back("t@" + std::to_string(f.scheduler.now()));
        if (f.log.size() > 1) return;
        f.clock.releaseHeldSleepers();
        while (!done) std::this_thread::yield();
    });
    t.setEnabled(true);
    f.scheduler.holdClock();
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) f.clock.sleep(1);
        done = true;
    });
    f.scheduler.runAlongside([&] { return !done.load(); }, UINT64_MAX);
    worker.join();
    f.scheduler.releaseClock();
    EXPECT_EQ(f.log, (std::vector<std::string>{"t@30", "t@100"}));
}

}  // namespace
}  // namespace glimmora::test
