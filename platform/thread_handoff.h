#pragma once
// Work handed to the GUI thread through Qt's event queue (a queued or a
// blocking call) is ordered by Qt's own locks: what the sending thread did
// before happens before the call runs, and what the call did happens before a
// blocking sender goes on. Qt's libraries are not built with ThreadSanitizer,
// which therefore cannot see those locks; in a ThreadSanitizer build these two
// functions state the ordering to it (handOff on the side that hands over,
// takeOver on the side that receives, the same token on both), so it checks
// everything else. In any other build they do nothing.

#if defined(__SANITIZE_THREAD__)
#define GLIMMORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define GLIMMORA_THREAD_SANITIZER 1
#endif
#endif

#ifdef GLIMMORA_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace glimmora {

inline void handOff([[maybe_unused]] const void* token) {
#ifdef GLIMMORA_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(token));
#endif
}

inline void takeOver([[maybe_unused]] const void* token) {
#ifdef GLIMMORA_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(token));
#endif
}

}  // namespace glimmora
