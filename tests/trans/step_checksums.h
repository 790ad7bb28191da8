#pragma once
// Every step of an effect reduced to a 64-bit hash of the screen, with the
// virtual time the play took and how it answers a TransSkip raised before the
// first step and after the second. A recorded line per effect and size pins the
// effect's output step by step, so that a change to how effects are written or
// run can be checked against what they painted before.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/bitmap32.h"
#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "tests/trans/effect_pictures.h"
#include "trans/play_effect.h"
#include "trans/transition_state.h"

namespace glimmora::test {

inline uint64_t screenHash(const Bitmap32& screen) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (uint64_t(uint32_t(screen.width())) << 32) ^
                 uint64_t(uint32_t(screen.height()));
    for (int y = 0; y < screen.height(); ++y) {
        const Pixel* row = screen.row(y);
        for (int x = 0; x < screen.width(); ++x) {
            h = (h ^ row[x]) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
    }
    return h;
}

// How one play went: the painted steps and the virtual milliseconds it took.
struct StopRecord {
    int steps = 0;
    uint32_t ticks = 0;
};

struct StepChecksums {
    int effect = 0, w = 0, h = 0, n = 0;
    uint32_t ticks = 0;           // the whole play, frame delay 9
    StopRecord skipBeforeFirst;   // TransSkip raised before the play
    StopRecord skipAfterSecond;   // TransSkip raised while the second step is shown
    uint64_t finalHash = 0;       // after the final copy
    std::vector<uint64_t> steps;  // after each step
};

// Plays effect on a coded old screen with a coded new picture; skipAtStep 0
// raises TransSkip before the play, k > 0 once step k is painted, -1 never.
inline StopRecord playCoded(int effect, int w, int h, int n, int skipAtStep,
                            std::vector<uint64_t>* stepHashes, uint64_t* finalHash) {
    Bitmap32 screen = codedPicture(kOldTag, w, h);
    const Bitmap32 picture = codedPicture(kNewTag, w, h);
    VirtualClock clock;
    BitmapPool pool;
    TransitionState state;
    state.TransSkip = skipAtStep == 0;
    StopRecord record;
    record.steps =
        playEffect(screen, picture, {effect, n, 9, 1}, clock, pool, state, [&](const Bitmap32& s) {
            if (stepHashes) stepHashes->push_back(screenHash(s));
            if (++record.steps == skipAtStep) state.TransSkip = true;
        });
    record.ticks = clock.tickCount();
    if (finalHash) *finalHash = screenHash(screen);
    return record;
}

inline StepChecksums recordChecksums(int effect, int w, int h, int n) {
    StepChecksums c;
    c.effect = effect;
    c.w = w;
    c.h = h;
    c.n = n;
    c.ticks = playCoded(effect, w, h, n, -1, &c.steps, &c.finalHash).ticks;
    c.skipBeforeFirst = playCoded(effect, w, h, n, 0, nullptr, nullptr);
    c.skipAfterSecond = playCoded(effect, w, h, n, 2, nullptr, nullptr);
    return c;
}

// One line: effect WxH N ticks skip0 skip2 final, then the step hashes.
inline std::string formatChecksums(const StepChecksums& c) {
    std::ostringstream out;
    out << c.effect << ' ' << c.w << 'x' << c.h << ' ' << c.n << ' ' << c.ticks << ' '
        << c.skipBeforeFirst.steps << '/' << c.skipBeforeFirst.ticks << ' '
        << c.skipAfterSecond.steps << '/' << c.skipAfterSecond.ticks;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, c.finalHash);
    out << ' ' << hex << ' ' << c.steps.size();
    for (uint64_t s : c.steps) {
        std::snprintf(hex, sizeof hex, "%016" PRIx64, s);
        out << ' ' << hex;
    }
    return out.str();
}

inline bool parseChecksums(const std::string& line, StepChecksums& c) {
    std::istringstream in(line);
    char x = 0, slash1 = 0, slash2 = 0;
    size_t count = 0;
    std::string finalHex;
    in >> c.effect >> c.w >> x >> c.h >> c.n >> c.ticks >> c.skipBeforeFirst.steps >> slash1 >>
        c.skipBeforeFirst.ticks >> c.skipAfterSecond.steps >> slash2 >> c.skipAfterSecond.ticks >>
        finalHex >> count;
    if (!in || x != 'x' || slash1 != '/' || slash2 != '/') return false;
    c.finalHash = std::stoull(finalHex, nullptr, 16);
    c.steps.clear();
    for (size_t i = 0; i < count; ++i) {
        std::string hex;
        if (!(in >> hex)) return false;
        c.steps.push_back(std::stoull(hex, nullptr, 16));
    }
    return true;
}

}  // namespace glimmora::test
