// The effect catalogue, the speed rule, the random choice and the rounding rules.

#include <gtest/gtest.h>

#include <set>

#include "trans/effect_catalogue.h"
#include "trans/effect_families.h"
#include "trans/effect_math.h"

namespace glimmora {
namespace {

TEST(EffectCatalogue, NamesEveryEffectInListOrder) {
    EXPECT_EQ(EffectName(1), "Slide From Up Left");
    EXPECT_EQ(EffectName(20), "Sliding Columns From Up & Bottom");
    EXPECT_EQ(EffectName(57), "Cross Lines From Bottom Left");
    EXPECT_EQ(EffectName(70), "Box In");
    EXPECT_EQ(EffectName(120), "Fade Unfold From Bottom");
    EXPECT_EQ(EffectName(0), "");
    EXPECT_EQ(EffectName(121), "");
    std::set<std::string_view> names;
    for (int e = 1; e <= kEffectCount; ++e) names.insert(EffectName(e));
    EXPECT_EQ(names.size(), size_t(kEffectCount));
}

TEST(EffectFamilies, CoverOneToOneHundredTwentyWithoutGaps) {
    int next = 1;
    for (const EffectFamily& family : EffectFamilies()) {
        EXPECT_EQ(family.first, next);
        EXPECT_GE(family.last, family.first);
        EXPECT_GE(family.first - family.memberOffset, 1);
        next = family.last + 1;
    }
    EXPECT_EQ(next, kEffectCount + 1);
    EXPECT_EQ(FamilyOfEffect(0), nullptr);
    EXPECT_EQ(FamilyOfEffect(64)->routine, &DoUnfold);
    EXPECT_EQ(64 - FamilyOfEffect(64)->memberOffset, 42);
}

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

TEST(RandomEffect, ChoosesOnlyAndEveryEnabledEffect) {
    Random random(7);
    EXPECT_EQ(RandomEffect("", random), 0);
    const std::string set = {char(3), char(69), char(120)};
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(RandomEffect(set, random));
    EXPECT_EQ(seen, (std::set<int>{3, 69, 120}));
    EXPECT_EQ(RandomEffect(std::string(1, char(200)), random),
              200);  // a byte above 127 stays positive
}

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
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Div(7, 0), 0);
}

}  // namespace
}  // namespace glimmora
