#pragma once
// What the media layer can tell about a file without playing it aloud: whether
// it plays, how long it lasts and, for a clip, its size and first frame. The
// headless renderer times its virtual players by it.

#include <cstdint>
#include <string>

#include "core/bitmap32.h"
#include "sound/media_player.h"

namespace glimmora {

struct MediaInfo {
    bool playable = false;
    uint32_t durationMs = 0;
    VideoSize size;       // empty for sound
    Bitmap32 firstFrame;  // empty for sound
};

class MediaProbe {
  public:
    virtual ~MediaProbe() = default;
    virtual MediaInfo probe(const std::string& path) = 0;
};

}  // namespace glimmora
