#include "core/fill_runs.h"

#include <algorithm>
#include <cstring>

#include "core/vector_clones.h"

namespace glimmora {

namespace {

using PixelBlock = Pixel __attribute__((vector_size(32)));  // eight pixels
constexpr int32_t kBlock = 8;

}  // namespace

GLIMMORA_VECTOR_CLONES
void fillRuns(Pixel* line, int32_t start, const ColourRun* runs, size_t count) {
    if (count == 0) return;
    const int32_t last = runs[count - 1].end;
    // Every run writes a block from its start, whatever its length, and more
    // blocks while it is not done; what goes past its end lies inside the block
    // the runs after it write first. That is safe while the blocks stay short of
    // the last end: the runs that end nearer to it are filled exactly.
    int32_t x = start;
    size_t k = 0;
    for (; k < count && runs[k].end <= last - kBlock; ++k) {
        const int32_t end = runs[k].end;
        const PixelBlock block = PixelBlock{} + runs[k].colour;
        std::memcpy(line + x, &block, sizeof block);
        for (int32_t p = x + kBlock; p < end; p += kBlock)
            std::memcpy(line + p, &block, sizeof block);
        x = end;
    }
    for (; k < count; ++k) {
        const int32_t end = runs[k].end;
        std::fill(line + x, line + end, runs[k].colour);
        x = end;
    }
}

}  // namespace glimmora
