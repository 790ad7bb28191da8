/*
 * Logs plays of sound files by start and stop time while keeping its own copy of the files' bytes.
 * started finds or makes the copy and appends a clip, whose index is the number that stopped later
 * takes to close it.
 */
#include "tools/render/sound_recording.h"

#include <fstream>
#include <iterator>

namespace glimmora::render {

int SoundRecording::started(const std::string& path, uint64_t milliseconds) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Files of equal size and hash share one copy.
    const std::string key =
        std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
    auto copy = copyByContent_.find(key);
    if (copy == copyByContent_.end()) {
        // Named by number, with the file's extension for the decoders that look at it.
        const size_t dot = path.find_last_of("./");
        // The search stops at a slash too, so a dot in a folder name is not taken for an
        // extension: "a.b/c" gives none, "a.b/c.mid" gives ".mid".
        const std::string extension =
            dot != std::string::npos && path[dot] == '.' ? path.substr(dot) : std::string();
        const std::string name =
            copies_.path().toStdString() + "/" + std::to_string(copyByContent_.size()) + extension;
        std::ofstream out(name, std::ios::binary);
        // A failed write leaves the map as it was, so the next new content takes the same number
        // again.
        if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) return -1;
        copy = copyByContent_.emplace(key, name).first;
    }
    clips_.push_back({copy->second, milliseconds, std::nullopt});
    return int(clips_.size() - 1);
}

void SoundRecording::stopped(int clip, uint64_t milliseconds) {
    // The -1 of a failed start is ignored here, and the first stop of a clip stands.
    if (clip < 0 || size_t(clip) >= clips_.size() || clips_[size_t(clip)].stop) return;
    clips_[size_t(clip)].stop = milliseconds;
}

}  // namespace glimmora::render
