#pragma once
// A probe of the run's restriction, compiled into test builds only
// (-DGLIMMORA_SANDBOX_PROBE=ON): a picture file whose data starts with
// kSandboxProbeMarker makes the decoder try, from inside the running show,
// what code taken over through a crafted file would try, and write on stderr
// how each attempt ended ("sandbox probe: read-home: EACCES"). The picture
// then fails to decode, and the show goes on to the next item as it does for
// any picture it cannot read. Ordinary builds hold none of this.

#include <string>

namespace glimmora {

#ifdef GLIMMORA_SANDBOX_PROBE
// True, after the attempts, when the file at path starts with the marker.
bool probeSandboxIfMarked(const std::string& path);
#endif

}  // namespace glimmora
