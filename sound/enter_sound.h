#pragma once
// Item sounds: a picture item may carry a short sound of its own that plays
// when the picture is shown, on a player of its own beside the music. Each
// sound is extracted when it starts; a new one cuts off the one before and
// deletes its file. No end of play is waited for.

#include <cstdint>

#include "package/package.h"
#include "sound/media_player.h"

namespace glimmora {

class EnterSounds {
  public:
    EnterSounds(const Package& package, MediaPlayer& player);

    // Plays sound record index; an index outside the table, a sound that
    // cannot be extracted or opened plays nothing.
    void LoadEnterSound(int32_t index);
    // The end of the run: the player closed and the sound's file deleted.
    void stop();
    // The sound record asked for last; -1 before the first.
    int32_t current() const { return current_; }

  private:
    const Package& package_;
    MediaPlayer& player_;
    int32_t current_ = -1;
};

}  // namespace glimmora
