/*
 * Looks up the numbered effects in one constant table, and turns a window width and speed into a
 * step count. An effect number is one more than its row index, so the lookups by number check the
 * range and then subtract one. Member numbers aren't stored: they follow from where a family's
 * rows begin, which ties them to the row order. memberOfEffect and firstEffectOf are inverses as
 * long as a family's rows stay together. The ranges in trans/effect_families.cpp spell out the
 * same grouping by hand, so a row added or moved here has to be matched there. Nothing here
 * changes state except the generator passed to RandomEffect.
 */
#include "trans/effect_catalogue.h"

#include <algorithm>

namespace glimmora {

namespace {

// Effect i is row i − 1: its name as the effect list shows it (item i of the
// list) and the family that plays it. A family's effects are consecutive rows;
// the first of them is its member 1.
constexpr EffectEntry kEffects[kEffectCount] = {
    {"Slide From Up Left", DoSlide},                   // 1
    {"Slide From Up Right", DoSlide},                  // 2
    {"Slide From Bottom Right", DoSlide},              // 3
    {"Slide From Bottom Left", DoSlide},               // 4
    {"Slide From Left", DoSlide},                      // 5
    {"Slide From Right", DoSlide},                     // 6
    {"Slide From Bottom", DoSlide},                    // 7
    {"Slide From Up", DoSlide},                        // 8
    {"Door Close", DoSlide},                           // 9
    {"Door Open", DoSlide},                            // 10
    {"Close From Corners", DoSlide},                   // 11
    {"Iris Close", DoSlide},                           // 12
    {"Sliding Jaws Vertical", DoSlide},                // 13
    {"Falling Columns", DoSlide},                      // 14
    {"Sliding Jaws Horizontal", DoSlide},              // 15
    {"Sliding Columns", DoSlide},                      // 16
    {"Vertical Two Part Slide", DoSlide},              // 17
    {"Horizontal Two Part Slide", DoSlide},            // 18
    {"Sliding Columns From Sides", DoSlide},           // 19
    {"Sliding Columns From Up & Bottom", DoSlide},     // 20
    {"Blinds Slide Right", DoSlide},                   // 21
    {"Blinds Slide Left", DoSlide},                    // 22
    {"Unfold From Left", DoUnfold},                    // 23
    {"Unfold From Right", DoUnfold},                   // 24
    {"Unfold From Up", DoUnfold},                      // 25
    {"Unfold From Bottom", DoUnfold},                  // 26
    {"Unfold From Up Left", DoUnfold},                 // 27
    {"Unfold From Up Right", DoUnfold},                // 28
    {"Unfold From Bottom Right", DoUnfold},            // 29
    {"Unfold From Bottom Left", DoUnfold},             // 30
    {"Unfold From Both Sides", DoUnfold},              // 31
    {"Unfold From Middle To Sides", DoUnfold},         // 32
    {"Unfold From All Corners", DoUnfold},             // 33
    {"Unfolding Iris", DoUnfold},                      // 34
    {"Unfolding Vertical Jaws", DoUnfold},             // 35
    {"Unfolding Falling Columns", DoUnfold},           // 36
    {"Unfolding Horizontal Jaws", DoUnfold},           // 37
    {"Unfolding Horizontal Columns", DoUnfold},        // 38
    {"Vertical Two Part Unfold", DoUnfold},            // 39
    {"Horizontal Two Part Unfold", DoUnfold},          // 40
    {"Unfolding Columns Horizontally", DoUnfold},      // 41
    {"Unfolding Columns Vertically", DoUnfold},        // 42
    {"Vertical Lines From Sides", DoUnfold},           // 43
    {"Horizontal Lines From Up & Bottom", DoUnfold},   // 44
    {"Vertical Lines From Left & Back", DoUnfold},     // 45
    {"Horizontal Lines From Up & Back", DoUnfold},     // 46
    {"Horizontal Lines From Left", DoUnfold},          // 47
    {"Horizontal Lines From Right", DoUnfold},         // 48
    {"Horizontal Lines From Left & Back", DoUnfold},   // 49
    {"Horizontal Lines From Right & Back", DoUnfold},  // 50
    {"Horizontal Lines From Both Sides", DoUnfold},    // 51
    {"Vertical Lines From Up", DoUnfold},              // 52
    {"Vertical Lines From Bottom", DoUnfold},          // 53
    {"Vertical Lines From Up & Back", DoUnfold},       // 54
    {"Vertical Lines From Bottom & Back", DoUnfold},   // 55
    {"Vertical Lines From Up & Bottom", DoUnfold},     // 56
    {"Cross Lines From Bottom Left", DoUnfold},        // 57
    {"Cross Lines From Up Left", DoUnfold},            // 58
    {"Cross Lines From Bottom Right", DoUnfold},       // 59
    {"Cross Lines From Up Right", DoUnfold},           // 60
    {"Sweep From Left", DoUnfold},                     // 61
    {"Sweep From Up", DoUnfold},                       // 62
    {"Download From Left", DoUnfold},                  // 63
    {"Download From Up", DoUnfold},                    // 64
    {"Line Drop From Right", DoLineDrop},              // 65
    {"Line Drop From Left", DoLineDrop},               // 66
    {"Line Drop From Bottom", DoLineDrop},             // 67
    {"Line Drop From Up", DoLineDrop},                 // 68
    {"Box Out", DoBoxOut},                             // 69
    {"Box In", DoBoxIn},                               // 70
    {"Ellipse Out", DoEllipse},                        // 71
    {"Ellipse In", DoEllipse},                         // 72
    {"Ellipse From Left", DoEllipse},                  // 73
    {"Ellipse From Right", DoEllipse},                 // 74
    {"Ellipse From Up", DoEllipse},                    // 75
    {"Ellipse From Bottom", DoEllipse},                // 76
    {"Diagonal Unfold From Up Left", DoPolygon},       // 77
    {"Diagonal Unfold From Up Right", DoPolygon},      // 78
    {"Diagonal Unfold From Bottom Right", DoPolygon},  // 79
    {"Diagonal Unfold From Bottom Left", DoPolygon},   // 80
    {"Propeller Clockwise", DoPolygon},                // 81
    {"Propeller Counter-Clockwise", DoPolygon},        // 82
    {"Clock", DoPolygon},                              // 83
    {"Clock Counter-Clockwise", DoPolygon},            // 84
    {"Chaos Star", DoPolygon},                         // 85
    {"Window Washer", DoPolygon},                      // 86
    {"Triangles", DoPolygon},                          // 87
    {"Quarter Clock To Bottom Right", DoPolygon},      // 88
    {"Quarter Clock To Up Left 1", DoPolygon},         // 89
    {"Quarter Clock To Up Left 2", DoPolygon},         // 90
    {"Quarter Clock To Bottom Left", DoPolygon},       // 91
    {"Diamond In", DoPolygon},                         // 92
    {"Diamond Out", DoPolygon},                        // 93
    {"Diagonal Unfold From Corners 1", DoPolygon},     // 94
    {"Diagonal Unfold From Corners 2", DoPolygon},     // 95
    {"Random Horizontal Lines", DoRandom},             // 96
    {"Random Vertical Lines", DoRandom},               // 97
    {"Random Rectangles", DoRandom},                   // 98
    {"Random Ellipses", DoRandom},                     // 99
    {"Random Large Ellipses", DoRandom},               // 100
    {"Sweep From Inside Out", DoSweep},                // 101
    {"Sweep From Outside In", DoSweep},                // 102
    {"Zoom In", DoZoom},                               // 103
    {"Zoom From Up Left", DoZoom},                     // 104
    {"Zoom From Up Right", DoZoom},                    // 105
    {"Zoom From Bottom Left", DoZoom},                 // 106
    {"Zoom From Bottom Right", DoZoom},                // 107
    {"Zoom From Left", DoZoom},                        // 108
    {"Zoom From Up", DoZoom},                          // 109
    {"Zoom From Right", DoZoom},                       // 110
    {"Zoom From Bottom", DoZoom},                      // 111
    {"Zoom Door Close Horizontal", DoZoom},            // 112
    {"Zoom Door Close Vertical", DoZoom},              // 113
    {"Quattro Zoom In", DoZoom},                       // 114
    {"Crossfade", DoFade},                             // 115
    {"Fade To Black", DoFade},                         // 116
    {"Fade Unfold From Left", DoFadeUnfold},           // 117
    {"Fade Unfold From Right", DoFadeUnfold},          // 118
    {"Fade Unfold From Up", DoFadeUnfold},             // 119
    {"Fade Unfold From Bottom", DoFadeUnfold},         // 120
};

// One width's step counts, matched on the exact width. All ten entries have to be filled in: a
// short list would leave zeros at the end, and StepsForSpeed returns a tuned count as it stands,
// without raising it to 1.
struct SpeedRow {
    int32_t width;
    int32_t steps[10];  // speed 1..10
};

// Two common widths have hand-tuned step counts; every other width uses the rule below.
constexpr SpeedRow kTunedWidths[] = {
    {800, {800, 600, 400, 200, 100, 60, 40, 20, 8, 4}},
    {1024, {1024, 768, 400, 256, 128, 64, 32, 16, 8, 4}},
};

}  // namespace

// The view points at a string literal in the constant table, so it stays valid for the whole run
// and the caller need not copy it.
std::string_view effectName(int32_t effect) {
    // Number 0, the plain copy, has no row and so gets an empty name like any number out of range;
    // without this test it would index row −1.
    if (effect < 1 || effect > kEffectCount) return {};
    return kEffects[effect - 1].name;
}

// The result is a plain function pointer to be called with the context and the number from
// memberOfEffect, not with the effect number itself. Effect 75, for example, is DoEllipse called
// with member 5.
EffectRoutine familyOfEffect(int32_t effect) {
    // A caller has to test for nullptr before calling the result, since 0 and bytes from a stray
    // effect set end up here too.
    if (effect < 1 || effect > kEffectCount) return nullptr;
    return kEffects[effect - 1].family;
}

// Finds the member by walking back from the effect to the first row of its run. If a family's rows
// were split by another family, numbering would restart at 1 after the gap and two effects would
// share a member number.
int32_t memberOfEffect(int32_t effect) {
    if (effect < 1 || effect > kEffectCount) return 0;
    // For effect 75 the walk goes 75, 74, 73, 72, 71 and stops there because row 69, effect 70,
    // belongs to DoBoxIn; the member is 75 − 71 + 1 = 5. The test first > 1 comes first so that
    // effect 1 never reads row −1.
    int32_t first = effect;
    while (first > 1 && kEffects[first - 2].family == kEffects[effect - 1].family) --first;
    return effect - first + 1;
}

// Scans from effect 1 upwards, so the lowest number wins: DoZoom gives 103, and its member 12 is
// 103 + 12 − 1 = 114.
int32_t firstEffectOf(EffectRoutine family) {
    for (int32_t effect = 1; effect <= kEffectCount; ++effect)
        if (kEffects[effect - 1].family == family) return effect;
    // No row holds a null routine, so passing nullptr ends here as well.
    return 0;
}

// A byte that occurs twice in the set is twice as likely to be chosen. The byte is not checked
// against kEffectCount; a value such as 200 is returned as it is, and the lookups above then
// answer with their out-of-range results.
int32_t RandomEffect(std::string_view effectSet, Random& random) {
    // Returning early leaves the generator untouched and avoids asking it for a number from an
    // empty range.
    if (effectSet.empty()) return 0;
    // The size is capped before narrowing so that a huge set cannot turn into a negative bound.
    // The index is used unchecked, so next has to return a value from 0 up to one less than its
    // argument.
    const auto index = size_t(random.next(int32_t(std::min<size_t>(effectSet.size(), INT32_MAX))));
    // Going through unsigned char keeps bytes above 127 from becoming negative numbers where char
    // is signed.
    return int32_t(static_cast<unsigned char>(effectSet[index]));
}

int32_t StepsForSpeed(int32_t windowWidth, int32_t speed) {
    // Besides bounding the range, this keeps speed − 1 within the ten tuned entries and the
    // division below from dividing by zero.
    speed = std::clamp(speed, 1, 10);
    // Width 1024 at speed 2 gives the tuned 768, where the general rule would give 512. Width 1025
    // matches no row and goes on to the rule.
    for (const SpeedRow& row : kTunedWidths)
        if (row.width == windowWidth) return row.steps[speed - 1];
    // The width per speed, truncated to a multiple of 4 so that effects that quarter
    // the step count land exactly; never 0, since every effect divides by it.
    const int32_t steps = windowWidth / speed / 4 * 4;
    // Width 1280 at speed 3 gives 426, then 106 fours, so 424 steps. A width below four times the
    // speed truncates to 0, as 39 at speed 10 does, and is raised to 1 here, the one result of the
    // rule that is not a multiple of 4. Zero and negative widths give 1 too.
    return std::max(steps, 1);
}

}  // namespace glimmora
