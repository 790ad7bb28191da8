#include "trans/effect_catalogue.h"

#include <algorithm>

namespace glimmora {

namespace {

// Item i of the effect list is effect number i + 1.
constexpr std::string_view kEffectNames[kEffectCount] = {
    "Slide From Up Left",                  // 1
    "Slide From Up Right",                 // 2
    "Slide From Bottom Right",             // 3
    "Slide From Bottom Left",              // 4
    "Slide From Left",                     // 5
    "Slide From Right",                    // 6
    "Slide From Bottom",                   // 7
    "Slide From Up",                       // 8
    "Door Close",                          // 9
    "Door Open",                           // 10
    "Close From Corners",                  // 11
    "Iris Close",                          // 12
    "Sliding Jaws Vertical",               // 13
    "Falling Columns",                     // 14
    "Sliding Jaws Horizontal",             // 15
    "Sliding Columns",                     // 16
    "Vertical Two Part Slide",             // 17
    "Horizontal Two Part Slide",           // 18
    "Sliding Columns From Sides",          // 19
    "Sliding Columns From Up & Bottom",    // 20
    "Blinds Slide Right",                  // 21
    "Blinds Slide Left",                   // 22
    "Unfold From Left",                    // 23
    "Unfold From Right",                   // 24
    "Unfold From Up",                      // 25
    "Unfold From Bottom",                  // 26
    "Unfold From Up Left",                 // 27
    "Unfold From Up Right",                // 28
    "Unfold From Bottom Right",            // 29
    "Unfold From Bottom Left",             // 30
    "Unfold From Both Sides",              // 31
    "Unfold From Middle To Sides",         // 32
    "Unfold From All Corners",             // 33
    "Unfolding Iris",                      // 34
    "Unfolding Vertical Jaws",             // 35
    "Unfolding Falling Columns",           // 36
    "Unfolding Horizontal Jaws",           // 37
    "Unfolding Horizontal Columns",        // 38
    "Vertical Two Part Unfold",            // 39
    "Horizontal Two Part Unfold",          // 40
    "Unfolding Columns Horizontally",      // 41
    "Unfolding Columns Vertically",        // 42
    "Vertical Lines From Sides",           // 43
    "Horizontal Lines From Up & Bottom",   // 44
    "Vertical Lines From Left & Back",     // 45
    "Horizontal Lines From Up & Back",     // 46
    "Horizontal Lines From Left",          // 47
    "Horizontal Lines From Right",         // 48
    "Horizontal Lines From Left & Back",   // 49
    "Horizontal Lines From Right & Back",  // 50
    "Horizontal Lines From Both Sides",    // 51
    "Vertical Lines From Up",              // 52
    "Vertical Lines From Bottom",          // 53
    "Vertical Lines From Up & Back",       // 54
    "Vertical Lines From Bottom & Back",   // 55
    "Vertical Lines From Up & Bottom",     // 56
    "Cross Lines From Bottom Left",        // 57
    "Cross Lines From Up Left",            // 58
    "Cross Lines From Bottom Right",       // 59
    "Cross Lines From Up Right",           // 60
    "Sweep From Left",                     // 61
    "Sweep From Up",                       // 62
    "Download From Left",                  // 63
    "Download From Up",                    // 64
    "Line Drop From Right",                // 65
    "Line Drop From Left",                 // 66
    "Line Drop From Bottom",               // 67
    "Line Drop From Up",                   // 68
    "Box Out",                             // 69
    "Box In",                              // 70
    "Ellipse Out",                         // 71
    "Ellipse In",                          // 72
    "Ellipse From Left",                   // 73
    "Ellipse From Right",                  // 74
    "Ellipse From Up",                     // 75
    "Ellipse From Bottom",                 // 76
    "Diagonal Unfold From Up Left",        // 77
    "Diagonal Unfold From Up Right",       // 78
    "Diagonal Unfold From Bottom Right",   // 79
    "Diagonal Unfold From Bottom Left",    // 80
    "Propeller Clockwise",                 // 81
    "Propeller Counter-Clockwise",         // 82
    "Clock",                               // 83
    "Clock Counter-Clockwise",             // 84
    "Chaos Star",                          // 85
    "Window Washer",                       // 86
    "Triangles",                           // 87
    "Quarter Clock To Bottom Right",       // 88
    "Quarter Clock To Up Left 1",          // 89
    "Quarter Clock To Up Left 2",          // 90
    "Quarter Clock To Bottom Left",        // 91
    "Diamond In",                          // 92
    "Diamond Out",                         // 93
    "Diagonal Unfold From Corners 1",      // 94
    "Diagonal Unfold From Corners 2",      // 95
    "Random Horizontal Lines",             // 96
    "Random Vertical Lines",               // 97
    "Random Rectangles",                   // 98
    "Random Ellipses",                     // 99
    "Random Large Ellipses",               // 100
    "Sweep From Inside Out",               // 101
    "Sweep From Outside In",               // 102
    "Zoom In",                             // 103
    "Zoom From Up Left",                   // 104
    "Zoom From Up Right",                  // 105
    "Zoom From Bottom Left",               // 106
    "Zoom From Bottom Right",              // 107
    "Zoom From Left",                      // 108
    "Zoom From Up",                        // 109
    "Zoom From Right",                     // 110
    "Zoom From Bottom",                    // 111
    "Zoom Door Close Horizontal",          // 112
    "Zoom Door Close Vertical",            // 113
    "Quattro Zoom In",                     // 114
    "Crossfade",                           // 115
    "Fade To Black",                       // 116
    "Fade Unfold From Left",               // 117
    "Fade Unfold From Right",              // 118
    "Fade Unfold From Up",                 // 119
    "Fade Unfold From Bottom",             // 120
};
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

std::string_view EffectName(int32_t effect) {
    if (effect < 1 || effect > kEffectCount) return {};
    return kEffectNames[effect - 1];
}

int32_t RandomEffect(std::string_view effectSet, Random& random) {
    if (effectSet.empty()) return 0;
    const auto index = size_t(random.next(int32_t(std::min<size_t>(effectSet.size(), INT32_MAX))));
    return int32_t(static_cast<unsigned char>(effectSet[index]));
}

int32_t StepsForSpeed(int32_t windowWidth, int32_t speed) {
    speed = std::clamp(speed, 1, 10);
    for (const SpeedRow& row : kTunedWidths)
        if (row.width == windowWidth) return row.steps[speed - 1];
    // The width per speed, truncated to a multiple of 4 so that effects that quarter
    // the step count land exactly; never 0, since every effect divides by it.
    const int32_t steps = windowWidth / speed / 4 * 4;
    return std::max(steps, 1);
}

}  // namespace glimmora
