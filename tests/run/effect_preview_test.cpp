// The effect list's check marks as an effect set string, and the live preview
// played by a real transition worker on a headless surface.

#include "run/effect_preview.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "run/effect_selection.h"
#include "tests/trans/effect_pictures.h"
#include "trans/headless_surface.h"

namespace glimmora::test {
namespace {

TEST(EffectSelection, ChecksAndStringsConvertBothWays) {
    EffectChecks checks{};
    EXPECT_EQ(EffectSetFromList(checks), "");
    checks[0] = checks[4] = checks[119] = true;
    EXPECT_EQ(EffectSetFromList(checks), (std::string{1, 5, char(120)}));

    checks.fill(true);
    const std::string all = EffectSetFromList(checks);
    ASSERT_EQ(all.size(), 120u);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(uint8_t(all[i]), i + 1);

    // Unchecks everything first; codes outside 1..120 name no effect.
    EffectSetToList(std::string{char(0), 3, char(121), char(255), 3, char(120)}, checks);
    EffectChecks expected{};
    expected[2] = expected[119] = true;
    EXPECT_EQ(checks, expected);
}

struct PreviewBench {
    static constexpr int kW = 40, kH = 30;
    Bitmap32 screen{kW, kH};
    HeadlessSurface surface{screen};
    InlineDispatcher ui;
    VirtualClock clock;
    Random random{7};
    BitmapPool pool;
    TransitionRunner runner{clock, random, pool, ui};
    Bitmap32 a = codedPicture(kNewTag, kW, kH);
    Bitmap32 b = codedPicture(kOldTag, kW, kH);
    EffectPreview preview{runner, surface, a, b};
    std::atomic<int> steps{0};

    PreviewBench() {
        surface.onStep = [this](const Bitmap32&) { ++steps; };
        preview.setUp();
    }
};

TEST(EffectPreview, ClickPlaysTheSelectedEffectFromBToA) {
    PreviewBench bench;
    EXPECT_EQ(bench.screen, bench.b);
    EXPECT_FALSE(bench.preview.tmrPreviewTransTimer(4));  // nothing clicked yet
    bench.preview.lbEffectsClick();
    EXPECT_TRUE(bench.runner.state().TransAbort.load());
    // No selection: the preview waits for one.
    EXPECT_FALSE(bench.preview.tmrPreviewTransTimer(-1));
    EXPECT_TRUE(bench.preview.PreviewPending());
    EXPECT_TRUE(bench.preview.tmrPreviewTransTimer(4));
    EXPECT_FALSE(bench.preview.PreviewPending());
    EXPECT_TRUE(bench.preview.PreviewToggle());
    bench.runner.waitUntilIdle();
    EXPECT_EQ(bench.steps.load(), EffectPreview::kSteps);
    EXPECT_EQ(bench.screen, bench.a);
}

TEST(EffectPreview, SecondClickStopsThePreviewAtOnceAndPlaysBack) {
    PreviewBench bench;
    std::promise<void> atStep, clicked;
    std::future<void> clickedFuture = clicked.get_future();
    // The first preview's worker waits on its third step until the user-interface
    // thread has clicked.
    bool waited = false;
    bench.surface.onStep = [&](const Bitmap32&) {
        if (++bench.steps == 3 && !waited) {
            waited = true;
            atStep.set_value();
            clickedFuture.wait();
        }
    };
    bench.preview.lbEffectsClick();
    ASSERT_TRUE(bench.preview.tmrPreviewTransTimer(0));
    atStep.get_future().wait();
    bench.preview.lbEffectsClick();
    // Still running: the timer leaves it alone.
    EXPECT_FALSE(bench.preview.tmrPreviewTransTimer(0));
    clicked.set_value();
    bench.runner.waitUntilIdle();
    EXPECT_LE(bench.steps.load(), 4);  // stopped at its next step
    EXPECT_EQ(bench.screen, bench.a);  // showing its final picture

    bench.steps = 0;
    ASSERT_TRUE(bench.preview.tmrPreviewTransTimer(0));
    bench.runner.waitUntilIdle();
    EXPECT_EQ(bench.steps.load(), EffectPreview::kSteps);
    EXPECT_EQ(bench.screen, bench.b);
    EXPECT_FALSE(bench.preview.PreviewToggle());
}

}  // namespace
}  // namespace glimmora::test
