#pragma once
// The clips of a rendered show mixed into one stream of SoundDecoder samples,
// block by block from the start of the show: each clip from its start to its
// stop (to the end of the track while it still plays, or to the end of its
// file if that comes first), silence where nothing plays, and the sum kept
// within full scale. Only the clips playing at a time are being decoded.

#include <cstdint>
#include <memory>
#include <vector>

#include "tools/render/sound_clip.h"
#include "tools/render/sound_decoder.h"

namespace glimmora::render {

class SoundtrackMixer {
  public:
    // A track of the given length in frames (one sample per channel).
    SoundtrackMixer(std::vector<SoundClip> clips, uint64_t frames);

    // The next block of at most maxFrames frames; false once the track is done.
    bool next(std::vector<float>& block, size_t maxFrames);
    // Frames mixed so far.
    uint64_t position() const { return position_; }

  private:
    struct Playing {
        std::unique_ptr<SoundDecoder> decoder;
        uint64_t start, stop;  // in frames of the track
    };

    std::vector<SoundClip> clips_;  // by start
    size_t nextClip_ = 0;
    std::vector<Playing> playing_;
    uint64_t frames_;
    uint64_t position_ = 0;
};

}  // namespace glimmora::render
