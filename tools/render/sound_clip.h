#pragma once
// One play of a sound in a rendered show: the file and the virtual
// milliseconds it started and stopped at (sound_recording.h keeps them).

#include <cstdint>
#include <optional>
#include <string>

namespace glimmora::render {

struct SoundClip {
    std::string path;
    uint64_t start = 0;
    std::optional<uint64_t> stop;  // empty while it still plays
};

}  // namespace glimmora::render
