/*
 * Keeps one melody playing at a time and lets the player's own reports drive the sequence.
 * LoadMelody() starts a melody with notification; its end comes back to SndPlayNotify(), which
 * deletes the extracted file, moves current_ on and starts the next. Starting and reporting share
 * failuresInRow_, so failures found at load and failures reported later count towards the same
 * limit.
 */
#include "sound/music_playlist.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "package/extract.h"
#include "package/temp_folder.h"

namespace glimmora {

MusicPlaylist::MusicPlaylist(const SaverData& data, MediaPlayer& player, Random& random)
    : data_(data),
      player_(player),
      random_(random),
      custom_(data.settings.UseCustomPlaylist),
      loop_(data.settings.Loop),
      shuffle_(data.settings.ShuffleMelody),
      mute_(data.settings.Mute),
      count_(data.melodyCount) {
    player_.setEndOfPlayHandler([this](PlayResult result) { SndPlayNotify(result); });
}

void MusicPlaylist::startMusic() {
    if (mute_) return;
    if (shuffle_) advance();  // draws the first melody of a shuffled order
    playCurrentOrSkip();
}

bool MusicPlaylist::LoadMelody(int32_t index) {
    if (index < 0 || index >= count_) return false;
    try {
        std::string path;
        if (custom_) {
            if (size_t(index) >= data_.customPlaylist.size()) return false;
            path = data_.customPlaylist[size_t(index)];
            if (path.empty() || access(path.c_str(), R_OK) != 0) return false;
        } else {
            if (size_t(index) >= data_.package.melodies.size()) return false;
            const MelodyRecord& melody = data_.package.melodies[size_t(index)];
            path = tempFilePath(kMelodyFilePrefix, melody.Ext);
            // Recorded before extraction, so that releaseMelodyFile() also removes a file left by
            // a failed Extract().
            melodyFile_ = path;
            if (!Extract(melodyRequest(data_.package, melody, path))) return false;
        }
        player_.close(false);
        player_.setFileName(path);
        if (!player_.open()) return false;
        // True means only that the play was requested; a damaged file is still reported later as
        // Failed.
        player_.play(true);
        return true;
    } catch (const std::exception&) {
        return false;  // no temporary folder: the music stays silent
    }
}

void MusicPlaylist::SndPlayNotify(PlayResult result) {
    // Must return before the release below, which would close the player and delete the file a
    // newer play may be using.
    if (result == PlayResult::Superseded || result == PlayResult::Aborted) return;
    releaseMelodyFile();
    if (result == PlayResult::Failed) {
        // With three melodies, the third failure in a row stops the music; only a Successful end
        // resets the count.
        if (++failuresInRow_ >= count_) return;  // nothing of the pass plays
    } else {
        failuresInRow_ = 0;
    }
    advance();
    playCurrentOrSkip();
}

void MusicPlaylist::stopMusic() {
    releaseMelodyFile();
}

void MusicPlaylist::advance() {
    if (shuffle_) {
        if (shuffleOrder_.empty() && !shuffleExhausted_) {
            // Every position is swapped with one drawn from the whole range.
            shuffleOrder_.resize(size_t(std::max(count_, 0)));
            for (int32_t k = 0; k < count_; ++k) shuffleOrder_[size_t(k)] = k;
            for (int32_t j = 0; j < count_; ++j)
                std::swap(shuffleOrder_[size_t(j)], shuffleOrder_[size_t(random_.next(count_))]);
        }
        if (shuffleOrder_.empty()) {
            current_ = -1;
        } else {
            current_ = shuffleOrder_.back();
            shuffleOrder_.pop_back();
            // Without Loop, three melodies give three draws and the fourth call sets -1; with Loop
            // the emptied order is drawn afresh.
            if (shuffleOrder_.empty() && !loop_) shuffleExhausted_ = true;
        }
    } else {
        ++current_;
        // Without Loop current_ stays at count_, which ends the loop in playCurrentOrSkip().
        if (current_ == count_ && loop_) current_ = 0;
    }
}

void MusicPlaylist::playCurrentOrSkip() {
    while (current_ >= 0 && current_ < count_) {
        if (LoadMelody(current_)) return;
        releaseMelodyFile();
        if (++failuresInRow_ >= count_) return;
        advance();
    }
}

void MusicPlaylist::releaseMelodyFile() {
    // The player must let go of the file before it is deleted.
    player_.close(false);
    if (!custom_ && !melodyFile_.empty()) unlink(melodyFile_.c_str());
    melodyFile_.clear();
}

}  // namespace glimmora
