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

// A format-0 MIDI file of a piano playing a note every half second for
// about seconds seconds.
inline std::vector<uint8_t> melodyMidi(int seconds) {
    std::vector<uint8_t> track = {0x00, 0xC0, 0x00};  // program: acoustic grand piano
    for (int i = 0; i < 2 * seconds; ++i) {
        const uint8_t note = uint8_t(60 + (i * 5) % 12);
        // On at once, off after 48 ticks, the next 48 ticks later (96 ticks a
        // quarter note at 120 beats a minute: 0.25 s each).
        for (uint8_t byte : {uint8_t(i == 0 ? 0x00 : 0x30), uint8_t(0x90), note, uint8_t(100),
                             uint8_t(0x30), uint8_t(0x80), note, uint8_t(0)})
            track.push_back(byte);
    }
    for (uint8_t byte : {0x00, 0xFF, 0x2F, 0x00}) track.push_back(byte);
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0,  0,   0,   6,   0,
                                 0,   0,   1,   0,   96, 'M', 'T', 'r', 'k'};
    for (int shift : {24, 16, 8, 0}) file.push_back(uint8_t(track.size() >> shift));
    for (uint8_t byte : track) file.push_back(byte);
    return file;
}

// A GStreamer pipeline that ends in a file sink writing path.
inline bool makeMedia(const std::string& pipeline, const std::string& path) {
    return runCommand("gst-launch-1.0 -q " + pipeline + " ! filesink location='" + path + "'")
               .status == 0;
}

// An MPEG-1 program stream (.mpg) of w x h test-pattern frames at 25 fps,
// through ffmpeg: GStreamer's MPEG-1 encoder takes no test source here.
inline bool makeMpegClip(const std::string& path, int w, int h, int frames) {
    return runCommand("ffmpeg -v error -y -f lavfi -i testsrc=s=" + std::to_string(w) + "x" +
                      std::to_string(h) + ":r=25 -frames:v " + std::to_string(frames) +
                      " -c:v mpeg1video -f mpeg '" + path + "'")
               .status == 0;
}

// The test source's buffers of 1024 samples at 44.1 kHz that make about ms milliseconds.
inline std::string soundBuffers(int milliseconds) {
    return std::to_string(milliseconds * 44 / 1024 + 1);
}
inline std::string wavPipeline(int milliseconds = 400) {
    return "audiotestsrc num-buffers=" + soundBuffers(milliseconds) +
           " ! audio/x-raw,rate=44100 ! wavenc";
}
inline std::string mp3Pipeline(int milliseconds = 460) {
    return "audiotestsrc num-buffers=" + soundBuffers(milliseconds) +
           " ! audioconvert ! lamemp3enc ! id3v2mux";
}
inline std::string oggPipeline(int milliseconds = 460) {
    return "audiotestsrc num-buffers=" + soundBuffers(milliseconds) +
           " ! audioconvert ! vorbisenc ! oggmux";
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
inline const char* kMp4Encoder = "x264enc ! mp4mux";
inline const char* kWebmEncoder = "vp8enc ! webmmux";

}  // namespace glimmora::test
