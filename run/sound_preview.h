#pragma once
// The playlist editor's Sound Preview: plays one file at a time on a player of
// its own, and tells when a file cannot be played, whether the player cannot
// open it at all or finds out once it tries to play it (a damaged file, a
// format it does not know). The preview is not stopped when the editor
// closes; it ends with its file, with Stop, or when the preview goes away.

#include <functional>
#include <string>

#include "sound/media_player.h"

namespace glimmora {

class SoundPreview {
  public:
    // Called with the path of a file that could not be played.
    using FailureHandler = std::function<void(const std::string& path)>;

    // player: used by this preview alone, for as long as the preview lives.
    explicit SoundPreview(MediaPlayer& player);
    ~SoundPreview();
    SoundPreview(const SoundPreview&) = delete;
    SoundPreview& operator=(const SoundPreview&) = delete;

    void setFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

    // Closes what plays, then plays path. A file the player cannot open is
    // reported at once; one it cannot play, when the player says so.
    void play(const std::string& path);
    // Closes the player; nothing is reported for the play it ends.
    void stop();

  private:
    void playEnded(PlayResult result);

    MediaPlayer& player_;
    FailureHandler onFailure_;
    std::string playing_;  // the file of the running play, empty when none
};

}  // namespace glimmora
