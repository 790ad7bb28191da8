#include "app/heap_settings.h"

#include <malloc.h>

namespace glimmora {

namespace {

// glibc's own starting value of the threshold.
constexpr int kMmapThreshold = 128 * 1024;

}  // namespace

void mapLargeBlocksAlways() {
    // Video decoders allocate and free frame buffers of a few megabytes with
    // every clip, from threads of their own. glibc maps such blocks at first,
    // but when one is freed it raises its mapping threshold to that block's
    // size (up to 32 MiB) and serves the later ones from the heaps of its
    // arenas, one per decoding thread. Freed there, they stay as holes that
    // smaller blocks split, and the show's resident memory grows with every
    // pass of its clips. A threshold set here stays fixed: large blocks are
    // mapped, and unmapped when freed.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
}

}  // namespace glimmora
