#pragma once
// Small media files for tests, made at test time: sound and video through
// GStreamer's test sources (gst-launch-1.0), MIDI written byte by byte.

#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace glimmora::test {

// A format-0 MIDI file: a few short notes on a piano, about 0.5 s.
inline std::vector<uint8_t> shortMidi() {
    std::vector<uint8_t> track = {
        0x00, 0xC0, 0x00,        // program: acoustic grand piano
        0x00, 0x90, 60,   100,   // note on C4
        0x30, 0x80, 60,   0,     // note off after 48 ticks
        0x00, 0x90, 64,   100,   // E4
        0x30, 0x80, 64,   0,     //
        0x00, 0x90, 67,   100,   // G4
        0x30, 0x80, 67,   0,     //
        0x00, 0xFF, 0x2F, 0x00,  // end of track
    };
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                 1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
    // Appended one by one: GCC 12 misreads a range insert here as out of bounds.
    for (uint8_t byte : track) file.push_back(byte);
    return file;
}

// A GStreamer pipeline that ends in a file sink writing path.
inline bool makeMedia(const std::string& pipeline, const std::string& path) {
    return runCommand("gst-launch-1.0 -q " + pipeline + " ! filesink location='" + path + "'")
               .status == 0;
}

inline std::string wavPipeline(int milliseconds = 400) {
    // 1024 samples of 44.1 kHz per buffer.
    return "audiotestsrc num-buffers=" + std::to_string(milliseconds * 44 / 1024 + 1) +
           " ! audio/x-raw,rate=44100 ! wavenc";
}
inline std::string mp3Pipeline() {
    return "audiotestsrc num-buffers=20 ! audioconvert ! lamemp3enc ! id3v2mux";
}
inline std::string oggPipeline() {
    return "audiotestsrc num-buffers=20 ! audioconvert ! vorbisenc ! oggmux";
}
// A clip of frames of one colour ("red", "green", "blue", ...) of w x h pixels.
inline std::string clipPipeline(const std::string& pattern, int w, int h, int frames,
                                const std::string& encoderAndMuxer) {
    return "videotestsrc num-buffers=" + std::to_string(frames) + " pattern=" + pattern +
           " ! video/x-raw,width=" + std::to_string(w) + ",height=" + std::to_string(h) +
           ",framerate=25/1 ! " + encoderAndMuxer;
}
inline const char* kAviEncoder = "avenc_mpeg4 ! avimux";
inline const char* kWmvEncoder = "avenc_wmv2 ! asfmux";

}  // namespace glimmora::test
