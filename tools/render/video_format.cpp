/*
 * Picks a video format from the end of a file name, or none when the extension is neither of the
 * two known.
 */
#include "tools/render/video_format.h"

#include <cctype>

namespace glimmora::render {

namespace {

// Only text is lowered, so end has to be given in lower case. The cast keeps negative char values
// away from tolower, which is undefined for them.
bool endsWith(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

}  // namespace

std::optional<VideoFormat> videoFormatOf(const std::string& path) {
    if (endsWith(path, ".mp4")) return VideoFormat::Mp4;
    if (endsWith(path, ".webm")) return VideoFormat::WebM;
    return std::nullopt;
}

}  // namespace glimmora::render
