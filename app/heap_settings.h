#pragma once
// How the C library's allocator is set up for a run of the player.

namespace glimmora {

// Blocks of 128 KiB and more are mapped on their own and given back to the
// system when freed (heap_settings.cpp says why).
void mapLargeBlocksAlways();

}  // namespace glimmora
