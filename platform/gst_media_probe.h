#pragma once
// GstMediaProbe: what GStreamer knows of a media file without playing it:
// whether it decodes, its duration and, for a clip, its size and first frame.
// The file is decoded into sinks that output nothing (no audio device, sound
// server or window is opened), so headless work stays quiet on a machine
// without a sound card; the call waits a few seconds at most.

#include "sound/media_probe.h"

namespace glimmora {

class GstMediaProbe final : public MediaProbe {
  public:
    MediaInfo probe(const std::string& path) override;
};

}  // namespace glimmora
