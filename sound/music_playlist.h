#pragma once
// The music of a full-screen or presentation run: the package's own melodies
// (the built-in playlist, each extracted just before it plays and deleted when
// it ends) or the user's custom playlist, played one after another on the
// music player in sequential or shuffled order, once or in a loop.
//
// Life: startMusic() once at start (nothing when Mute is on); the music
// player's end-of-play handler calls SndPlayNotify(); stopMusic() at the end
// of the run. The playlist advances only on a successful end: a play cut short
// (superseded or aborted) leaves it where it is.
//
// A melody that cannot be played (a custom entry that is empty or names no
// file, a melody that cannot be extracted or opened, a play that fails) is
// skipped, so that one bad file does not silence the rest of the run; when a
// whole pass of melodies fails in a row the music stops.

#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"
#include "settings/saver_data.h"
#include "sound/media_player.h"

namespace glimmora {

class MusicPlaylist {
  public:
    // data: the package and settings of the run, with the melody set already
    // chosen (custom playlist, PlayOneRandom); it must outlive the playlist.
    MusicPlaylist(const SaverData& data, MediaPlayer& player, Random& random);

    // The start of the music: the first shuffled melody, or melody 0.
    void startMusic();
    // Starts melody index of the active playlist; false when it cannot play.
    bool LoadMelody(int32_t index);
    // The music player's end of play.
    void SndPlayNotify(PlayResult result);
    // The end of the run: the player closed without notification and the
    // built-in melody's file deleted (the user's own files never are).
    void stopMusic();

    // The melody that plays or played last; -1 when a shuffled pass has nothing
    // left; the melody count once a sequential pass without Loop has ended.
    int32_t currentMelodyIndex() const { return current_; }
    int32_t melodyCount() const { return count_; }
    bool customPlaylistInUse() const { return custom_; }

  private:
    // Chooses the next melody (sequential or shuffled) into current_.
    void advance();
    // Plays the current melody, skipping the ones that cannot play.
    void playCurrentOrSkip();
    // Closes the player and deletes the extracted melody, if any.
    void releaseMelodyFile();

    const SaverData& data_;
    MediaPlayer& player_;
    Random& random_;
    const bool custom_;
    const bool loop_;
    const bool shuffle_;
    const bool mute_;
    const int32_t count_;
    int32_t current_ = 0;
    std::vector<int32_t> shuffleOrder_;
    bool shuffleExhausted_ = false;
    int32_t failuresInRow_ = 0;
    std::string melodyFile_;  // the extracted built-in melody on disk, if any
};

}  // namespace glimmora
