#pragma once
// One sound file decoded by GStreamer (decodebin: WAV, MP3, MIDI through the
// synthesiser plugin, ...) into the soundtrack's samples: 48 kHz, two
// channels, interleaved floats. Read from the start, as far as asked.

#include <cstddef>
#include <string>
#include <vector>

struct _GstElement;

namespace glimmora::render {

class SoundDecoder {
  public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    explicit SoundDecoder(const std::string& path);
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Adds the next frames (a sample per channel) of the sound onto mix, which
    // holds frames * kChannels samples. Returns how many it added: fewer only
    // once the sound has ended (a file that cannot be decoded ends at once).
    size_t addTo(float* mix, size_t frames);

  private:
    // The next decoded buffer into pending_; false at the end.
    bool pull();

    _GstElement* pipeline_ = nullptr;
    _GstElement* sink_ = nullptr;
    std::vector<float> pending_;
    size_t used_ = 0;  // samples of pending_ already added
    bool ended_ = false;
};

}  // namespace glimmora::render
