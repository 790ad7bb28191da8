#include "platform/heap_settings.h"

#include <malloc.h>

namespace glimmora {

namespace {

// glibc's own starting value of the mapping threshold.
constexpr int kMmapThreshold = 128 * 1024;
// The main thread's heap and one more for every other thread.
constexpr int kArenaCount = 2;

}  // namespace

void setUpHeapForMedia() {
    // Video decoders allocate and free frame buffers of a few megabytes with
    // every clip, from threads of their own. glibc maps such blocks at first,
    // but when one is freed it raises its mapping threshold to that block's
    // size (up to 32 MiB) and serves the later ones from the heaps of its
    // arenas. Freed there, they stay as holes that smaller blocks split, and
    // the show's resident memory grows with every pass of its clips. A
    // threshold set here stays fixed: large blocks are mapped, and unmapped
    // when freed.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    // Every clip starts a dozen GStreamer threads, and glibc gives threads
    // arenas of their own, up to eight per core; each arena keeps the freed
    // memory of the threads that used it. Two arenas hold far less of it, and
    // the threads of a show seldom allocate at the same moment.
    mallopt(M_ARENA_MAX, kArenaCount);
}

void returnFreedHeapPages() {
    malloc_trim(0);
}

}  // namespace glimmora
