/*
 * Plays one file at a time and remembers its path in playing_, so that a failure the player
 * reports later can be passed on with the file's path.
 */
#include "run/sound_preview.h"

namespace glimmora {

SoundPreview::SoundPreview(MediaPlayer& player) : player_(player) {
    player_.setEndOfPlayHandler([this](PlayResult result) { playEnded(result); });
}

SoundPreview::~SoundPreview() {
    // Detached first, so that closing cannot call back into an object being destroyed.
    player_.setEndOfPlayHandler(nullptr);
    player_.close(false);
}

void SoundPreview::play(const std::string& path) {
    // Closed without a report, the play before this one ends silently.
    player_.close(false);
    playing_.clear();
    player_.setFileName(path);
    if (!player_.open()) {
        if (onFailure_) onFailure_(path);
        return;
    }
    playing_ = path;
    player_.play(true);
}

void SoundPreview::stop() {
    playing_.clear();
    player_.close(false);
}

void SoundPreview::playEnded(PlayResult result) {
    // Taken out before the handler runs, because the handler may start another play.
    const std::string path = std::move(playing_);
    playing_.clear();
    if (result == PlayResult::Failed && !path.empty() && onFailure_) onFailure_(path);
}

}  // namespace glimmora
