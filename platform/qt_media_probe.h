#pragma once
// QtMediaProbe: what Qt Multimedia (GStreamer) knows of a media file: whether
// it loads, its duration and, for a clip, its size and first frame. The file
// is loaded silently (muted) and the call waits on a local event loop, a few
// seconds at most; for the headless renderer, which has no other events.

#include "sound/media_probe.h"

namespace glimmora {

class QtMediaProbe final : public MediaProbe {
  public:
    MediaInfo probe(const std::string& path) override;
};

}  // namespace glimmora
