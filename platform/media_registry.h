#pragma once
// The media framework's plugin registry, brought up to date before a run
// restricts itself. GStreamer keeps a cache of what its plugins offer and
// rebuilds it when plugins were added or changed, by running a helper program
// on each plugin and writing the cache file. A restricted run can do neither:
// it would load every changed plugin into itself and scan them again at each
// run. Started here, before the restriction, the framework does it the usual
// way and the run reads the fresh cache.

namespace glimmora {

// Initialises GStreamer (which starts no thread of its own doing so).
void loadMediaRegistry();

}  // namespace glimmora
