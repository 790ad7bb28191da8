#pragma once
// The formats glimmora-render show writes a video in, chosen by the file
// name's extension (in any case): ".mp4" H.264 with AAC sound in MP4, ".webm"
// VP8 with Opus sound in WebM.

#include <optional>
#include <string>

namespace glimmora::render {

enum class VideoFormat { Mp4, WebM };

std::optional<VideoFormat> videoFormatOf(const std::string& path);

}  // namespace glimmora::render
