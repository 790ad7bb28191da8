#pragma once
// The sound of a rendered show put to its video: the clips mixed
// (soundtrack_mixer.h) for as long as the video lasts, encoded (AAC in MP4,
// Opus in WebM) and written with the video stream of a file made by
// VideoWriter into a new file. The video is copied as it is, never encoded
// again.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/render/sound_clip.h"
#include "tools/render/video_format.h"

namespace glimmora::render {

// False, with a reason in error, when the file could not be made.
bool writeWithSoundtrack(const std::string& videoOnly, VideoFormat format,
                         const std::vector<SoundClip>& clips, uint64_t durationNanoseconds,
                         const std::string& path, std::string& error);

}  // namespace glimmora::render
