#pragma once
// A video item on the video player: the clip plays in a panel over the screen
// (placed by PlaceVideoPanel once its size is known) while the slide timer is
// held; its end hides the panel, deletes the clip's file and lets the show go
// on. A show whose only item is the clip plays it again and again.

#include <cstdint>
#include <functional>
#include <string>

#include "core/random.h"
#include "sound/media_player.h"

namespace glimmora {

class VideoItem {
  public:
    // onEnd(played): the clip has ended (true) or could not be played (false);
    // the panel is hidden and the file deleted by then.
    VideoItem(MediaPlayer& player, Random& random, int screenWidth, int screenHeight,
              std::function<void(bool played)> onEnd);

    // Starts the clip at path with the item's sizing mode; loop: play it again
    // at every end. False when the file cannot be opened (nothing plays then).
    bool start(const std::string& path, int32_t index, int mode, bool muteSound, bool loop);
    // The video player's end of play.
    void MPlayNotify(PlayResult result);
    // The end of the run: the player closed without notification, the file deleted.
    void stop();

    bool playing() const { return playing_; }
    // The item of the clip started last; -1 before the first.
    int32_t index() const { return index_; }

  private:
    void place(VideoSize size);
    void release();

    MediaPlayer& player_;
    Random& random_;
    int screenWidth_;
    int screenHeight_;
    std::function<void(bool)> onEnd_;
    std::string file_;
    int32_t index_ = -1;
    int mode_ = 0;
    bool loop_ = false;
    bool playing_ = false;  // the video-playing mark
};

}  // namespace glimmora
