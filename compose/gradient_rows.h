#pragma once
// Row painting shared by the gradient's general painters and its edge-bank
// fast paths: a row made of steps given as one span each, later over earlier.

#include <algorithm>
#include <cstdint>

#include "core/bitmap32.h"
#include "core/rasterise.h"

namespace glimmora::gradient_rows {

inline void fillSpan(Pixel* line, int32_t left, int32_t right, Pixel colour) {
    if (left < right) std::fill(line + left, line + right, colour);
}

inline Span clipped(Span s, int32_t width) {
    return {std::max(s.left, 0), std::min(s.right, width)};
}

// Paints one row from n steps, later over earlier, where spanOf(i) is step i's
// single span in this row. Steps are visited from the last one back, and only
// what no later step covers is written, so each pixel is written once, while
// the steps covered so far form one interval; a step that would leave a gap in
// that interval sends the row to plain front-to-back painting. Pixels that no
// step covers (only on tiny areas, where the first step misses the corners)
// take the first step's colour.
template <typename SpanOf>
void paintRowOfSteps(Pixel* line, int32_t width, int32_t n, const Pixel* colours, SpanOf&& spanOf) {
    Span covered{0, 0};
    bool any = false;
    auto fillUncovered = [&] {
        fillSpan(line, 0, covered.left, colours[0]);
        fillSpan(line, covered.right, width, colours[0]);
    };
    for (int32_t i = n - 1; i >= 0; --i) {
        const Span s = clipped(spanOf(i), width);
        if (s.isEmpty()) continue;
        if (!any) {
            fillSpan(line, s.left, s.right, colours[i]);
            covered = s;
            any = true;
        } else if (s.right < covered.left || s.left > covered.right) {
            std::fill_n(line, width, colours[0]);
            for (int32_t j = 0; j < n; ++j) {
                const Span t = clipped(spanOf(j), width);
                fillSpan(line, t.left, t.right, colours[j]);
            }
            return;
        } else {
            fillSpan(line, s.left, covered.left, colours[i]);
            fillSpan(line, covered.right, s.right, colours[i]);
            covered = {std::min(covered.left, s.left), std::max(covered.right, s.right)};
        }
        if (covered.left <= 0 && covered.right >= width) return;
    }
    fillUncovered();
}

}  // namespace glimmora::gradient_rows
