/*
 * Mixes timed clips block by block, moving each through three stages: waiting in clips_, decoding
 * in playing_, then dropped. Sorting by start lets next take new clips from the front and stop at
 * the first that begins after the block. Decoders only read forward, so blocks have to be made in
 * order.
 */
#include "tools/render/soundtrack_mixer.h"

#include <algorithm>

namespace glimmora::render {

namespace {

constexpr uint64_t kFramesPerMillisecond = SoundDecoder::kRate / 1000;

}  // namespace

SoundtrackMixer::SoundtrackMixer(std::vector<SoundClip> clips, uint64_t frames)
    : clips_(std::move(clips)), frames_(frames) {
    std::stable_sort(clips_.begin(), clips_.end(),
                     [](const SoundClip& a, const SoundClip& b) { return a.start < b.start; });
}

bool SoundtrackMixer::next(std::vector<float>& block, size_t maxFrames) {
    if (position_ >= frames_ || maxFrames == 0) return false;
    const uint64_t end = position_ + std::min<uint64_t>(maxFrames, frames_ - position_);
    block.assign(size_t(end - position_) * SoundDecoder::kChannels, 0.0f);
    for (; nextClip_ < clips_.size(); ++nextClip_) {
        const SoundClip& clip = clips_[nextClip_];
        // A clip at 250 ms starts at frame 12000; in the block from 9600 to 14400 its sound begins
        // 2400 frames in.
        const uint64_t start = clip.start * kFramesPerMillisecond;
        if (start >= end) break;
        const uint64_t stop = clip.stop ? *clip.stop * kFramesPerMillisecond : frames_;
        // A clip stopped at the moment it started opens no decoder.
        if (stop > start)
            playing_.push_back({std::make_unique<SoundDecoder>(clip.path), start, stop});
    }
    for (Playing& play : playing_) {
        const uint64_t from = std::max(position_, play.start);
        const uint64_t to = std::min(end, play.stop);
        if (to <= from) continue;
        const size_t wanted = size_t(to - from);
        const size_t added = play.decoder->addTo(
            block.data() + size_t(from - position_) * SoundDecoder::kChannels, wanted);
        // Ending the play here lets the erase below free its decoder with this block.
        if (added < wanted) play.stop = from + added;  // the file has ended
    }
    std::erase_if(playing_, [&](const Playing& play) { return play.stop <= end; });
    // Clamped after all clips are added, since a partial sum beyond full scale may still come
    // back.
    for (float& sample : block) sample = std::clamp(sample, -1.0f, 1.0f);
    position_ = end;
    return true;
}

}  // namespace glimmora::render
