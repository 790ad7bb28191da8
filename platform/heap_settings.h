#pragma once
// How the C library's allocator is set up for a run of the player, and when
// it gives memory back (heap_settings.cpp says why).

namespace glimmora {

// At start: large blocks always mapped on their own, and two arenas at most.
void setUpHeapForMedia();

// After a media file's pipeline has gone: free pages of the heaps go back to
// the system.
void returnFreedHeapPages();

}  // namespace glimmora
