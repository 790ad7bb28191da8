#pragma once
// When the playback of a clip ends: at the end of its last frame (the frame's
// timestamp plus its duration), the latest over its picture and sound streams,
// in the time of the playback. That is when a player reaches the end of the
// clip. A container's header may only estimate its length (an MPEG program
// stream of 2.0 s says about 1.5 s); the frames say it exactly. The file is
// decoded as fast as it goes into sinks that drop the frames: no display, no
// sound device.

#include <cstdint>
#include <optional>
#include <string>

namespace glimmora::render {

// Milliseconds from the start of the playback to the end of the last frame;
// none when the file cannot be decoded.
std::optional<uint32_t> clipEndMs(const std::string& path);

}  // namespace glimmora::render
