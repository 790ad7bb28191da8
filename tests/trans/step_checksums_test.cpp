// Every effect, at two sizes, paints step for step what it painted when
// tests/trans/effect_step_checksums.txt was recorded: the same screens, the
// same virtual time, the same answer to TransSkip.
//
// To record the file again after a deliberate change of an effect's output:
//   GLIMMORA_WRITE_STEP_CHECKSUMS=1 build/tests/test_trans --gtest_filter='StepChecksums.*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <tuple>

#include "tests/trans/step_checksums.h"
#include "trans/effect_catalogue.h"

namespace glimmora::test {
namespace {

// An even size with a step count that divides it, and an odd size whose step
// count divides nothing, so that every rounding rule is taken both ways.
struct CheckedSize {
    int w, h, n;
};
constexpr CheckedSize kCheckedSizes[] = {{64, 48, 16}, {203, 117, 37}};

const char* const kChecksumFile = GLIMMORA_SOURCE_DIR "/tests/trans/effect_step_checksums.txt";

using Key = std::tuple<int, int, int, int>;  // effect, W, H, N

std::map<Key, StepChecksums> readRecorded() {
    std::map<Key, StepChecksums> recorded;
    std::ifstream in(kChecksumFile);
    std::string line;
    while (std::getline(in, line)) {
        StepChecksums c;
        if (!line.empty() && line[0] != '#' && parseChecksums(line, c))
            recorded[{c.effect, c.w, c.h, c.n}] = c;
    }
    return recorded;
}

std::string hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// Empty when equal, else what differs first.
std::string difference(const StepChecksums& now, const StepChecksums& then) {
    const size_t common = std::min(now.steps.size(), then.steps.size());
    for (size_t i = 0; i < common; ++i)
        if (now.steps[i] != then.steps[i])
            return "step " + std::to_string(i + 1) + " differs (" + hex(now.steps[i]) +
                   " instead of " + hex(then.steps[i]) + ")";
    if (now.steps.size() != then.steps.size())
        return std::to_string(now.steps.size()) + " steps instead of " +
               std::to_string(then.steps.size());
    if (now.finalHash != then.finalHash) return "the screen after the final copy differs";
    if (now.ticks != then.ticks)
        return "took " + std::to_string(now.ticks) + " ms instead of " + std::to_string(then.ticks);
    const auto stop = [](const char* what, const StopRecord& a, const StopRecord& b) {
        if (a.steps == b.steps && a.ticks == b.ticks) return std::string();
        return std::string(what) + ": " + std::to_string(a.steps) + " steps in " +
               std::to_string(a.ticks) + " ms instead of " + std::to_string(b.steps) +
               " steps in " + std::to_string(b.ticks) + " ms";
    };
    if (std::string s =
            stop("TransSkip before the first step", now.skipBeforeFirst, then.skipBeforeFirst);
        !s.empty())
        return s;
    return stop("TransSkip after the second step", now.skipAfterSecond, then.skipAfterSecond);
}

TEST(StepChecksums, EveryEffectPaintsWhatItPaintedWhenRecorded) {
    if (std::getenv("GLIMMORA_WRITE_STEP_CHECKSUMS")) {
        std::ofstream out(kChecksumFile);
        out << "# effect WxH N ms skip-before-first skip-after-second final-hash step-count "
               "step-hashes\n";
        for (const CheckedSize& s : kCheckedSizes)
            for (int effect = 1; effect <= kEffectCount; ++effect)
                out << formatChecksums(recordChecksums(effect, s.w, s.h, s.n)) << '\n';
        ASSERT_TRUE(out.good()) << kChecksumFile;
        GTEST_SKIP() << "recorded " << kChecksumFile;
    }
    const std::map<Key, StepChecksums> recorded = readRecorded();
    ASSERT_EQ(recorded.size(), std::size(kCheckedSizes) * size_t(kEffectCount)) << kChecksumFile;
    for (const CheckedSize& s : kCheckedSizes)
        for (int effect = 1; effect <= kEffectCount; ++effect) {
            const StepChecksums now = recordChecksums(effect, s.w, s.h, s.n);
            EXPECT_EQ(difference(now, recorded.at({effect, s.w, s.h, s.n})), "")
                << "effect " << effect << " (" << effectName(effect) << ") at " << s.w << "x" << s.h
                << ", N = " << s.n;
        }
}

}  // namespace
}  // namespace glimmora::test
