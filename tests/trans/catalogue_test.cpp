// The effect catalogue, the speed rule, the random choice and the rounding rules.

#include <gtest/gtest.h>

#include <set>

#include "trans/effect_catalogue.h"
#include "trans/effect_math.h"

namespace glimmora::test {
namespace {

// Pins the effect tables and the arithmetic around them to literal expected values. Effects are
// numbered from 1 to kEffectCount, and the numbers just outside, 0 and 121, must give an empty
// name, a null family and member 0. The family tests tie effect number, family and member
// together, so moving one effect in the list shifts the expectations of those after it.
TEST(EffectCatalogue, NamesEveryEffectInListOrder) {
    EXPECT_EQ(effectName(1), "Slide From Up Left");
    EXPECT_EQ(effectName(20), "Sliding Columns From Up & Bottom");
    EXPECT_EQ(effectName(57), "Cross Lines From Bottom Left");
    EXPECT_EQ(effectName(70), "Box In");
    EXPECT_EQ(effectName(120), "Fade Unfold From Bottom");
    EXPECT_EQ(effectName(0), "");
    EXPECT_EQ(effectName(121), "");
    // Equal names collapse in the set, so its size reaches kEffectCount only if no two effects
    // share a name.
    std::set<std::string_view> names;
    for (int e = 1; e <= kEffectCount; ++e) names.insert(effectName(e));
    EXPECT_EQ(names.size(), size_t(kEffectCount));
}

TEST(EffectFamilies, EachFamilyPlaysOneRunOfConsecutiveEffects) {
    std::set<EffectRoutine> finished;
    for (int e = 1; e <= kEffectCount; ++e) {
        const EffectRoutine family = familyOfEffect(e);
        ASSERT_NE(family, nullptr) << e;
        EXPECT_EQ(finished.count(family), 0u) << "effect " << e << " comes back to a family";
        // A family counts as finished once the next effect belongs to another, so meeting it again
        // later fails the check above. The last effect has no successor to compare with.
        if (e < kEffectCount && familyOfEffect(e + 1) != family) finished.insert(family);
    }
    EXPECT_EQ(familyOfEffect(0), nullptr);
    EXPECT_EQ(familyOfEffect(121), nullptr);
}

TEST(EffectFamilies, MembersAreNumberedFromEachFamilysFirstEffect) {
    const struct {
        int effect;
        EffectRoutine family;
        int member;
    } cases[] = {
        {1, &DoSlide, 1},        {22, &DoSlide, 22},      {23, &DoUnfold, 1},  {64, &DoUnfold, 42},
        {65, &DoLineDrop, 1},    {68, &DoLineDrop, 4},    {69, &DoBoxOut, 1},  {70, &DoBoxIn, 1},
        {71, &DoEllipse, 1},     {76, &DoEllipse, 6},     {77, &DoPolygon, 1}, {95, &DoPolygon, 19},
        {96, &DoRandom, 1},      {100, &DoRandom, 5},     {101, &DoSweep, 1},  {102, &DoSweep, 2},
        {103, &DoZoom, 1},       {114, &DoZoom, 12},      {115, &DoFade, 1},   {116, &DoFade, 2},
        {117, &DoFadeUnfold, 1}, {120, &DoFadeUnfold, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(familyOfEffect(c.effect), c.family) << c.effect;
        EXPECT_EQ(memberOfEffect(c.effect), c.member) << c.effect;
        // The way back from family and member to the effect number: DoUnfold starts at 23, so its
        // member 42 is 23 + 42 - 1 = 64.
        EXPECT_EQ(firstEffectOf(c.family) + c.member - 1, c.effect) << c.effect;
    }
    EXPECT_EQ(firstEffectOf(nullptr), 0);
    EXPECT_EQ(memberOfEffect(0), 0);
    EXPECT_EQ(memberOfEffect(121), 0);
}

// The expected steps are not always width / speed: 800 at speed 10 gives 4 rather than 80, and
// 1920 at speed 7 gives 272 although the quotient is about 274.3. Speed 11 counts as 10, hence
// 192.
TEST(StepsForSpeed, TunedWidthsTheRuleAndItsLimits) {
    struct Case {
        int width, speed, steps;
    } cases[] = {
        {800, 4, 200},   {1024, 4, 256},  {1280, 4, 320},   {1280, 3, 424},
        {800, 10, 4},    {1024, 3, 400},  {1920, 1, 1920},  {1920, 7, 272},
        {1920, 0, 1920}, {1920, 11, 192}, {1920, -3, 1920},  // speed kept within 1..10
        {3, 1, 1},       {30, 10, 1},     {0, 4, 1},        {-800, 4, 1},  // N at least 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepsForSpeed(c.width, c.speed), c.steps) << c.width << "@" << c.speed;
}

// Each byte of the set is one effect number, and an empty set yields 0, which is no effect. The
// fixed seed makes the 300 draws repeatable.
TEST(RandomEffect, ChoosesOnlyAndEveryEnabledEffect) {
    Random random(7);
    EXPECT_EQ(RandomEffect("", random), 0);
    const std::string set = {char(3), char(69), char(120)};
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(RandomEffect(set, random));
    EXPECT_EQ(seen, (std::set<int>{3, 69, 120}));
    // Where char is signed, char(200) holds -56, so the byte must be read as unsigned.
    EXPECT_EQ(RandomEffect(std::string(1, char(200)), random),
              200);  // a byte above 127 stays positive
}

// Halves go to the even neighbour, 2.5 to 2 but 3.5 to 4, and 1e12 is held at the largest int.
TEST(EffectMath, RoundsHalvesToEvenCeilsAndTruncates) {
    const struct {
        double value;
        int rounded, ceiled;
    } cases[] = {{2.5, 2, 3},    {3.5, 4, 4},  {-2.5, -2, -2}, {-3.5, -4, -3},
                 {2.4999, 2, 3}, {-0.5, 0, 0}, {7.0, 7, 7},    {1e12, 2147483647, 2147483647}};
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.value), c.rounded) << c.value;
        EXPECT_EQ(Ceil(c.value), c.ceiled) << c.value;
    }
    // Truncation goes towards zero: -3.5 becomes -3, not -4. A zero divisor yields 0.
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Div(7, 0), 0);
}

}  // namespace
}  // namespace glimmora::test
