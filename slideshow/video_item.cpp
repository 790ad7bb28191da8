/*
 * Plays one clip at a time on a borrowed player and owns the clip's file while it plays. A
 * non-empty file_ marks that ownership, and every way out goes through release(), which closes the
 * player and deletes the file.
 */
#include "slideshow/video_item.h"

#include <unistd.h>

#include "slideshow/video_panel.h"

namespace glimmora {

VideoItem::VideoItem(MediaPlayer& player, Random& random, int screenWidth, int screenHeight,
                     std::function<void(bool)> onEnd)
    : player_(player),
      random_(random),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      onEnd_(std::move(onEnd)) {
    // Both handlers capture this, so the object has to stay at its address for as long as the
    // player may call them.
    player_.setEndOfPlayHandler([this](PlayResult result) { MPlayNotify(result); });
    player_.setVideoSizeHandler([this](VideoSize size) {
        if (playing_) place(size);
    });
}

bool VideoItem::start(const std::string& path, int32_t index, int mode, bool muteSound, bool loop) {
    if (file_ == path) file_.clear();  // the new clip has the old one's name: keep it
    release();
    index_ = index;
    player_.setFileName(path);
    if (!player_.open()) return false;
    // Taken over only once the player has opened it; after a failed open the file is still the
    // caller's to delete.
    file_ = path;
    mode_ = mode;
    loop_ = loop;
    playing_ = true;
    player_.setMuted(muteSound);
    // The size is known at once by some players, by others once the first frame is decoded.
    if (!player_.naturalSize().isEmpty()) place(player_.naturalSize());
    player_.play(true);
    return true;
}

void VideoItem::place(VideoSize size) {
    if (size.isEmpty()) return;
    player_.setDisplayRect(PlaceVideoPanel(mode_, screenWidth_, screenHeight_, size, random_));
}

void VideoItem::MPlayNotify(PlayResult result) {
    if (result == PlayResult::Superseded || result == PlayResult::Aborted) return;
    if (!playing_) {
        player_.close(false);
        return;
    }
    if (result == PlayResult::Successful && loop_) {
        player_.play(true);
        return;
    }
    // Released before onEnd_ runs, since the callback may start the next clip, which a later
    // release would close.
    release();
    if (onEnd_) onEnd_(result == PlayResult::Successful);
}

void VideoItem::stop() {
    release();
}

void VideoItem::release() {
    player_.close(false);  // hides the panel
    if (!file_.empty()) unlink(file_.c_str());
    file_.clear();
    playing_ = false;
}

}  // namespace glimmora
