// glimmora-render show as an author runs it: a small saver rendered to PNG
// frames under the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <fstream>
#include <sstream>

#include "tests/support/gif_writer.h"
#include "tests/support/media_files.h"
#include "tests/support/run_command.h"

namespace glimmora::test {
namespace {

const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";
const std::string kRender = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-render";
const std::string kPlayer = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";

// Writes the manifest as show.toml beside the test's files and builds "saver"
// from it.
CommandResult buildSaver(const TempDir& dir, const std::string& manifest) {
    writeBytes(dir.file("show.toml"), std::vector<uint8_t>(manifest.begin(), manifest.end()));
    return runCommand(kPack + " build " + dir.file("show.toml") + " -o " + dir.file("saver") +
                      " --engine " + kPlayer);
}

// glimmora-render as the tests run it: headless, and extracting into a private
// folder of the test's own, so that tests running at the same time never share
// the show's files.
std::string render(const TempDir& dir) {
    return "XDG_RUNTIME_DIR=" + dir.path() + " QT_QPA_PLATFORM=offscreen " + kRender;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

// A 24-bit bottom-up BMP of one colour (0xRRGGBB); width a multiple of 4.
std::vector<uint8_t> solidBmp(int width, int height, uint32_t rgb) {
    std::vector<uint8_t> out = {'B', 'M'};
    const uint32_t pixels = uint32_t(width * height * 3);
    put32(out, 54 + pixels);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    out.insert(out.end(), {1, 0, 24, 0});
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (uint32_t i = 0; i < pixels; i += 3)
        out.insert(out.end(), {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16)});
    return out;
}

// A slide's last step and the final copy come in the same virtual millisecond:
// the frames written are the files in the folder, one per millisecond.
TEST(RenderCli, OneFilePerMillisecondAndTheCountSaysSo) {
    TempDir dir;
    writeBytes(dir.file("red.bmp"), solidBmp(16, 12, 0xD02020));
    writeBytes(dir.file("blue.bmp"), solidBmp(16, 12, 0x2040D0));
    const std::string manifest =
        "SaverName = \"Frames\"\nSeconds = 1\nEffectSpeed = 10\nEffect = [1, 23]\n"
        "[[item]]\nfile = \"red.bmp\"\n[[item]]\nfile = \"blue.bmp\"\n";
    const auto built = buildSaver(dir, manifest);
    ASSERT_EQ(built.status, 0) << built.err;
    std::filesystem::create_directory(dir.file("frames"));
    const auto rendered = runCommand(render(dir) + " show " + dir.file("saver") +
                                     " --size 64x48 --seconds 4 --out " + dir.file("frames"));
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("frames")))
        files += entry.path().extension() == ".png";
    EXPECT_GT(files, 4);  // the first picture and the steps of three transitions
    EXPECT_EQ(rendered.out, std::to_string(files) + " frames in " + dir.file("frames") + "\n");
}

struct AudioEvent {
    uint64_t time;
    std::string event, kind;
    int index;
};

std::vector<AudioEvent> readAudioLog(const std::string& path) {
    std::vector<AudioEvent> events;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        AudioEvent e;
        std::istringstream fields(line);
        std::string time;
        fields >> time >> e.event >> e.kind >> e.index;
        EXPECT_EQ(time.size(), 9u) << line;
        e.time = std::stoull(time);
        events.push_back(e);
    }
    return events;
}

// A GIF animates frame by frame, a two-second clip holds the show for two
// virtual seconds, and audio.log times the melody, the item sound and the
// clip by their files' real durations.
TEST(RenderCli, MediaItemsAndTheAudioLog) {
    TempDir dir;
    GifFrameSpec red = solidFrame(0, 0, 16, 12, 1), green = solidFrame(0, 0, 16, 12, 2);
    red.delayHundredths = green.delayHundredths = 40;
    writeBytes(dir.file("anim.gif"), writeGif(16, 12, {red, green}, true));
    ASSERT_TRUE(makeMedia(clipPipeline("blue", 32, 24, 50, kAviEncoder), dir.file("clip.avi")));
    ASSERT_TRUE(makeMedia(wavPipeline(300), dir.file("enter.wav")));
    ASSERT_TRUE(makeMedia(wavPipeline(700), dir.file("tune.wav")));
    writeBytes(dir.file("last.bmp"), solidBmp(16, 12, 0xD02020));
    const std::string manifest =
        "SaverName = \"Media\"\nSeconds = 3\nStretch = 1\nLoop = true\n"
        "[[item]]\nfile = \"anim.gif\"\n[[item]]\nfile = \"clip.avi\"\nItemStretch = 2\n"
        "[[item]]\nfile = \"last.bmp\"\nSoundIndex = 0\n"
        "[[sound]]\nfile = \"enter.wav\"\n[[melody]]\nfile = \"tune.wav\"\n";
    const auto built = buildSaver(dir, manifest);
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string out = dir.file("frames");
    const auto rendered = runCommand(render(dir) + " show " + dir.file("saver") +
                                     " --size 64x48 --seconds 7 --out " + out);
    ASSERT_EQ(rendered.status, 0) << rendered.err;

    // The GIF's second frame 400 ms after its first, the clip's first frame at 3 s.
    for (const char* frame : {"frame-000000001.png", "frame-000000401.png", "frame-000000801.png",
                              "frame-000003000.png"})
        EXPECT_TRUE(std::filesystem::exists(out + "/" + frame)) << frame;

    const std::vector<AudioEvent> events = readAudioLog(out + "/audio.log");
    std::vector<AudioEvent> melody, others;
    for (const AudioEvent& e : events) (e.kind == "melody" ? melody : others).push_back(e);
    ASSERT_GE(melody.size(), 6u);
    EXPECT_EQ(melody[0].time, 0u);
    EXPECT_EQ(melody[0].event, "start");
    const uint64_t length = melody[1].time - melody[0].time;
    EXPECT_NEAR(double(length), 700, 60);
    for (size_t i = 1; i + 1 < melody.size(); i += 2) {
        EXPECT_EQ(melody[i].event, "end");
        EXPECT_EQ(melody[i + 1].event, "start");
        EXPECT_EQ(melody[i + 1].time, melody[i].time);  // looped at once
        EXPECT_EQ(melody[i].time - melody[i - 1].time, length);
    }
    ASSERT_EQ(others.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{others[0].event, others[0].kind}),
              (std::vector<std::string>{"start", "video"}));
    EXPECT_EQ(others[0].index, 1);
    EXPECT_EQ(others[0].time, 3000u);
    EXPECT_EQ(others[1].event, "end");
    EXPECT_NEAR(double(others[1].time), 5000, 60);
    EXPECT_EQ((std::vector<std::string>{others[2].event, others[2].kind}),
              (std::vector<std::string>{"start", "sound"}));
    EXPECT_EQ(others[2].index, 0);
    EXPECT_EQ(others[2].time, others[1].time + 1);  // the next item at once
    EXPECT_EQ(others[3].event, "end");
    EXPECT_NEAR(double(others[3].time - others[2].time), 300, 60);
}

// The frames of a render, oldest first: the virtual millisecond of each and
// its pixels as RGB bytes, decoded by one GStreamer run over all of them.
struct RenderedFrame {
    uint64_t time;
    std::vector<uint8_t> rgb;
};

std::vector<RenderedFrame> readFrames(const TempDir& dir, const std::string& folder, int width,
                                      int height) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".png") files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());  // the names hold the time with leading zeros
    std::filesystem::create_directory(dir.file("numbered"));
    for (size_t i = 0; i < files.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/%05zu.png", i);
        std::filesystem::create_symlink(folder + "/" + files[i], dir.file("numbered") + name);
    }
    const auto decoded =
        runCommand("gst-launch-1.0 -q multifilesrc location=" + dir.file("numbered") +
                   "/%05d.png caps=image/png,framerate=25/1 ! pngdec ! videoconvert ! "
                   "video/x-raw,format=RGB ! filesink location=" +
                   dir.file("frames.rgb"));
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    std::ifstream in(dir.file("frames.rgb"), std::ios::binary);
    std::vector<RenderedFrame> frames;
    for (const std::string& file : files) {
        RenderedFrame frame;
        frame.time = std::stoull(file.substr(file.find('-') + 1));
        frame.rgb.resize(size_t(width * height * 3));
        if (!in.read(reinterpret_cast<char*>(frame.rgb.data()), std::streamsize(frame.rgb.size())))
            break;
        frames.push_back(std::move(frame));
    }
    EXPECT_EQ(frames.size(), files.size());
    return frames;
}

// Pixels near a colour (0xRRGGBB) in a frame.
int pixelsNear(const RenderedFrame& frame, uint32_t rgb) {
    int count = 0;
    for (size_t i = 0; i + 2 < frame.rgb.size(); i += 3) {
        const int dr = frame.rgb[i] - int(rgb >> 16 & 0xFF);
        const int dg = frame.rgb[i + 1] - int(rgb >> 8 & 0xFF);
        const int db = frame.rgb[i + 2] - int(rgb & 0xFF);
        count += dr * dr + dg * dg + db * db < 60 * 60;
    }
    return count;
}

// A clip lasts to the end of its last frame, whatever length its container
// reports (an MPEG program stream of 50 frames at 25 fps: 2.0 s, reported as
// about 1.8 s), and a clip is on the screen only while it plays, in one place:
// not before its start (a clip after a picture, or after a clip that cannot
// be played), not after its end, and in a random placement at one position.
TEST(RenderCli, ClipsLastToTheirLastFrameAndShowOnlyWhereAndWhileTheyPlay) {
    TempDir dir;
    ASSERT_EQ(runCommand("ffmpeg -loglevel error -f lavfi -i "
                         "color=blue:size=320x240:rate=25,noise=alls=20:allf=t -frames:v 50 "
                         "-f mpeg " +
                         dir.file("program.mpg"))
                  .status,
              0);
    ASSERT_TRUE(makeMedia(clipPipeline("white", 32, 24, 25, kAviEncoder), dir.file("small.avi")));
    writeBytes(dir.file("broken.avi"), {'R', 'I', 'F', 'F', 1, 2, 3});
    writeBytes(dir.file("red.bmp"), solidBmp(16, 12, 0xD02020));
    writeBytes(dir.file("green.bmp"), solidBmp(16, 12, 0x20D020));
    const std::string manifest =
        "SaverName = \"Clips\"\nSeconds = 2\nStretch = 1\nEffectSpeed = 10\n"
        "BackColor1 = 0x202020\nBackColor2 = 0x202020\n"
        "[[item]]\nfile = \"red.bmp\"\n"
        "[[item]]\nfile = \"program.mpg\"\n"
        "[[item]]\nfile = \"green.bmp\"\n"
        "[[item]]\nfile = \"small.avi\"\nItemStretch = 3\n"
        "[[item]]\nfile = \"broken.avi\"\n"
        "[[item]]\nfile = \"small.avi\"\nItemStretch = 5\n"
        "[[item]]\nfile = \"red.bmp\"\n";
    const auto built = buildSaver(dir, manifest);
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string out = dir.file("frames");
    const auto rendered = runCommand(render(dir) + " show " + dir.file("saver") +
                                     " --size 160x120 --fps 20 --out " + out);
    ASSERT_EQ(rendered.status, 0) << rendered.err;

    // When each clip plays, by the audio log.
    std::map<int, std::vector<std::pair<uint64_t, uint64_t>>> plays;
    std::vector<AudioEvent> starts;
    for (const AudioEvent& e : readAudioLog(out + "/audio.log")) {
        if (e.kind != "video") continue;
        if (e.event == "start") starts.push_back(e);
        if (e.event == "end" && !starts.empty() && starts.back().index == e.index)
            plays[e.index].push_back({starts.back().time, e.time});
    }
    ASSERT_EQ(plays[1].size(), 1u);
    EXPECT_NEAR(double(plays[1][0].second - plays[1][0].first), 2000, 40);
    ASSERT_EQ(plays[3].size(), 1u);
    ASSERT_EQ(plays[5].size(), 1u);
    const auto playing = [&](int item, uint64_t t) {
        for (auto [start, end] : plays[item])
            if (t >= start && t < end) return true;
        return false;
    };

    // The small clip's panel is its size plus a pixel each way.
    const int panel = 33 * 25;
    int seenBlue = 0, seenWhite = 0;
    for (const RenderedFrame& frame : readFrames(dir, out, 160, 120)) {
        const int blue = pixelsNear(frame, 0x0000FF), white = pixelsNear(frame, 0xFFFFFF);
        if (playing(1, frame.time)) {
            seenBlue += blue > 0;
        } else {
            EXPECT_LT(blue, 50) << "the program stream's frame at " << frame.time << " ms";
        }
        if (playing(3, frame.time) || playing(5, frame.time)) {
            seenWhite += white > 0;
            EXPECT_LE(white, panel) << "the small clip twice at " << frame.time << " ms";
        } else {
            EXPECT_EQ(white, 0) << "the small clip's frame at " << frame.time << " ms";
        }
    }
    EXPECT_GT(seenBlue, 0);
    EXPECT_GT(seenWhite, 0);
}

// A melody that ends while a transition runs ends at its length, not when the
// transition is over, and the next one starts in the same millisecond.
TEST(RenderCli, MelodyEndsOnTimeInTheMiddleOfATransition) {
    TempDir dir;
    writeBytes(dir.file("red.bmp"), solidBmp(16, 12, 0xD02020));
    writeBytes(dir.file("blue.bmp"), solidBmp(16, 12, 0x2040D0));
    // 48 buffers of 1024 samples: 1114.6 ms, ending in the crossfade from 1000
    // to 1207 ms, and twice that in the one from 2207 ms.
    ASSERT_TRUE(makeMedia(wavPipeline(1100), dir.file("tune.wav")));
    const std::string manifest =
        "SaverName = \"Melody\"\nSeconds = 1\nEffectSpeed = 1\nEffect = [115]\n"
        "[[item]]\nfile = \"red.bmp\"\n[[item]]\nfile = \"blue.bmp\"\n"
        "[[melody]]\nfile = \"tune.wav\"\n";
    const auto built = buildSaver(dir, manifest);
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string out = dir.file("frames");
    const auto rendered = runCommand(render(dir) + " show " + dir.file("saver") +
                                     " --size 64x48 --seconds 3 --out " + out);
    ASSERT_EQ(rendered.status, 0) << rendered.err;

    const std::vector<AudioEvent> melody = readAudioLog(out + "/audio.log");
    ASSERT_GE(melody.size(), 4u);
    const uint64_t length = melody[1].time;
    EXPECT_NEAR(double(length), 1114.6, 1);
    for (size_t i = 0; i < melody.size(); ++i) {
        EXPECT_EQ(melody[i].kind, "melody");
        EXPECT_EQ(melody[i].event, i % 2 == 0 ? "start" : "end") << i;
        EXPECT_EQ(melody[i].time, (i + 1) / 2 * length) << i;
    }
    // The steps of the transition are written on both sides of the first end.
    int stepsBefore = 0, stepsAfter = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("frame-")) continue;
        const uint64_t time = std::stoull(name.substr(6, 9));
        stepsBefore += time > 1000 && time < length;
        stepsAfter += time > length && time < length + 100;
    }
    EXPECT_GT(stepsBefore, 0);
    EXPECT_GT(stepsAfter, 0);
}

// The two items of a show that plays once through in four seconds: one second
// each, and a transition of a few steps at speed 10 before the second.
std::string writeTwoItemSaver(const TempDir& dir) {
    writeBytes(dir.file("red.bmp"), solidBmp(16, 12, 0xD02020));
    writeBytes(dir.file("blue.bmp"), solidBmp(16, 12, 0x2040D0));
    const std::string manifest =
        "SaverName = \"Video\"\nSeconds = 1\nEffectSpeed = 10\nEffect = [115]\n"
        "[[item]]\nfile = \"red.bmp\"\n[[item]]\nfile = \"blue.bmp\"\n";
    const auto built = buildSaver(dir, manifest);
    EXPECT_EQ(built.status, 0) << built.err;
    return dir.file("saver");
}

// One line of gst-discoverer-1.0's report, such as "Width: 64", without its label.
std::string reported(const std::string& report, const std::string& label) {
    const size_t at = report.find(label + ": ");
    if (at == std::string::npos) return {};
    const size_t from = at + label.size() + 2;
    return report.substr(from, report.find('\n', from) - from);
}

// The video plays: a player finds the size, the rate and the length asked for,
// and decodes every frame.
TEST(RenderCli, VideoHasTheSizeFramesAndDurationAsked) {
    TempDir dir;
    const std::string saver = writeTwoItemSaver(dir);
    const struct {
        const char* file;
        const char* codec;
        // Empty: once through, two items of a second each, the second one's
        // second counted from the end of its crossfade (40 ms at this size).
        const char* seconds;
        const char* fps;
        const char* duration;
        int frames;
    } cases[] = {{"show.mp4", "H.264", "3", "10", "0:00:03.000000000", 30},
                 {"show.webm", "VP8", "", "", "0:00:02.040000000", 51}};
    for (const auto& c : cases) {
        const std::string video = dir.file(c.file);
        std::string command = render(dir) + " show " + saver + " --size 64x48 --video " + video;
        if (*c.seconds) command += std::string(" --seconds ") + c.seconds;
        if (*c.fps) command += std::string(" --fps ") + c.fps;
        const auto rendered = runCommand(command);
        ASSERT_EQ(rendered.status, 0) << c.file << rendered.err;
        EXPECT_EQ(rendered.out, std::to_string(c.frames) + " frames in " + video + "\n");

        const auto report = runCommand("gst-discoverer-1.0 " + video);
        ASSERT_EQ(report.status, 0) << report.out << report.err;
        EXPECT_NE(report.out.find(c.codec), std::string::npos) << report.out;
        EXPECT_EQ(report.out.find("audio #"), std::string::npos) << "a show without sound";
        EXPECT_EQ(reported(report.out, "Width"), "64");
        EXPECT_EQ(reported(report.out, "Height"), "48");
        EXPECT_EQ(reported(report.out, "Duration"), c.duration) << c.file;
        // Every frame decoded: the sink reports one "chain" per buffer it gets.
        const auto decoded = runCommand(
            "gst-launch-1.0 -v filesrc location=" + video +
            " ! decodebin ! fakesink silent=false 2>&1 | grep -c 'last-message = chain'");
        EXPECT_EQ(decoded.out, std::to_string(c.frames) + "\n") << c.file;
    }
}

// The sound track of a video decoded back: 8 kHz mono samples.
std::vector<int16_t> decodedSound(const TempDir& dir, const std::string& video) {
    const std::string raw = dir.file("sound.raw");
    // Only the sound stream is taken out of the file: a video stream left
    // unlinked after decodebin can stall the pipeline for good.
    const std::string demuxer = video.ends_with(".webm") ? "matroskademux" : "qtdemux";
    const auto decoded =
        runCommand("timeout 60 gst-launch-1.0 -q filesrc location=" + video + " ! " + demuxer +
                   " name=demux demux.audio_0 ! queue ! "
                   "decodebin ! audioconvert ! audioresample ! "
                   "audio/x-raw,format=S16LE,rate=8000,channels=1 ! "
                   "filesink location=" +
                   raw);
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    const std::vector<uint8_t> bytes = readBytes(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

// The loudest sample between two times in milliseconds.
int peak(const std::vector<int16_t>& samples, uint64_t from, uint64_t to) {
    int loudest = 0;
    for (size_t i = size_t(from * 8); i < std::min(samples.size(), size_t(to * 8)); ++i)
        loudest = std::max(loudest, std::abs(int(samples[i])));
    return loudest;
}

// The melody (played once) and the second item's sound are heard in the video
// where audio.log says they play, and nothing between and after them; the
// sound lasts as long as the picture.
TEST(RenderCli, VideoSoundIsTheMelodiesAndSoundsWhereTheyPlay) {
    TempDir dir;
    writeBytes(dir.file("red.bmp"), solidBmp(16, 12, 0xD02020));
    writeBytes(dir.file("blue.bmp"), solidBmp(16, 12, 0x2040D0));
    ASSERT_TRUE(makeMedia(wavPipeline(700), dir.file("tune.wav")));
    ASSERT_TRUE(makeMedia(wavPipeline(300), dir.file("enter.wav")));
    const std::string manifest =
        "SaverName = \"Sound\"\nSeconds = 1\nEffectSpeed = 10\nEffect = [115]\nLoop = false\n"
        "[[item]]\nfile = \"red.bmp\"\n[[item]]\nfile = \"blue.bmp\"\nSoundIndex = 0\n"
        "[[sound]]\nfile = \"enter.wav\"\n[[melody]]\nfile = \"tune.wav\"\n";
    const auto built = buildSaver(dir, manifest);
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string show = render(dir) + " show " + dir.file("saver") + " --size 64x48 ";
    const auto logged = runCommand(show + "--out " + dir.file("frames"));
    ASSERT_EQ(logged.status, 0) << logged.err;
    const std::vector<AudioEvent> events = readAudioLog(dir.file("frames") + "/audio.log");
    ASSERT_EQ(events.size(), 4u);  // the melody, then the sound of the second item
    const uint64_t melodyEnd = events[1].time, soundStart = events[2].time,
                   soundEnd = events[3].time;
    ASSERT_LT(melodyEnd + 150, soundStart);

    const struct {
        const char* file;
        const char* codec;
    } cases[] = {{"show.mp4", "MPEG-4 AAC"}, {"show.webm", "Opus"}};
    for (const auto& c : cases) {
        const std::string video = dir.file(c.file);
        const auto rendered = runCommand(show + "--video " + video);
        ASSERT_EQ(rendered.status, 0) << c.file << rendered.err;
        EXPECT_FALSE(std::filesystem::exists(video + ".video-only")) << c.file;
        const auto report = runCommand("gst-discoverer-1.0 " + video);
        EXPECT_NE(report.out.find(c.codec), std::string::npos) << report.out;
        // 51 frames at 25 per second: the sound within a frame of 2.04 s.
        EXPECT_EQ(rendered.out, "51 frames in " + video + "\n");
        const std::vector<int16_t> sound = decodedSound(dir, video);
        EXPECT_NEAR(double(sound.size()) / 8, 2040, 40) << c.file;
        // Margins of 50 ms for the encoder's delay and the edges of its frames.
        EXPECT_GT(peak(sound, 50, melodyEnd - 50), 8000) << c.file;
        EXPECT_LT(peak(sound, melodyEnd + 50, soundStart - 50), 100) << c.file;
        EXPECT_GT(peak(sound, soundStart + 50, soundEnd - 50), 8000) << c.file;
        EXPECT_LT(peak(sound, soundEnd + 50, 2040), 100) << c.file;
    }
}

// An item sound longer than its item is cut where the next item's sound (here
// silence) starts, as audio.log says it stops.
TEST(RenderCli, VideoSoundIsCutWhereThePlayStops) {
    TempDir dir;
    writeBytes(dir.file("red.bmp"), solidBmp(16, 12, 0xD02020));
    writeBytes(dir.file("blue.bmp"), solidBmp(16, 12, 0x2040D0));
    ASSERT_TRUE(makeMedia(wavPipeline(1500), dir.file("long.wav")));
    ASSERT_TRUE(
        makeMedia("audiotestsrc wave=silence num-buffers=20 ! audio/x-raw,rate=44100 ! "
                  "wavenc",
                  dir.file("quiet.wav")));
    const std::string manifest =
        "SaverName = \"Cut\"\nSeconds = 1\nEffectSpeed = 10\nEffect = [115]\n"
        "[[item]]\nfile = \"red.bmp\"\nSoundIndex = 0\n"
        "[[item]]\nfile = \"blue.bmp\"\nSoundIndex = 1\n"
        "[[sound]]\nfile = \"long.wav\"\n[[sound]]\nfile = \"quiet.wav\"\n";
    const auto built = buildSaver(dir, manifest);
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string show =
        render(dir) + " show " + dir.file("saver") + " --size 64x48 --seconds 2 ";
    const auto logged = runCommand(show + "--out " + dir.file("frames"));
    ASSERT_EQ(logged.status, 0) << logged.err;
    const std::vector<AudioEvent> events = readAudioLog(dir.file("frames") + "/audio.log");
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1].event, "stop");
    const uint64_t cut = events[1].time;
    ASSERT_LT(cut + 300, 1500u);  // well before the file's end

    const std::string video = dir.file("show.webm");
    const auto rendered = runCommand(show + "--video " + video);
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    const std::vector<int16_t> sound = decodedSound(dir, video);
    EXPECT_GT(peak(sound, 50, cut - 50), 8000);
    // The encoder's ringing dies down within 100 ms.
    EXPECT_LT(peak(sound, cut + 100, 1950), 100);
}

// A clip's own sound is heard while the clip plays, unless the package turns
// the sound of clips off; a video with nothing to hear has no sound track.
TEST(RenderCli, VideoSoundHasTheClipsSoundUnlessTurnedOff) {
    TempDir dir;
    // One second of blue frames with one second of tone, then a picture.
    ASSERT_TRUE(
        makeMedia("audiotestsrc num-buffers=43 ! audio/x-raw,rate=44100,channels=1 ! "
                  "mux. " +
                      clipPipeline("blue", 32, 24, 25, "avenc_mpeg4 ! avimux name=mux"),
                  dir.file("clip.avi")));
    writeBytes(dir.file("last.bmp"), solidBmp(16, 12, 0xD02020));
    for (const bool soundOff : {false, true}) {
        const std::string manifest =
            std::string("SaverName = \"Clip\"\nSeconds = 1\nVideoSoundOff = ") +
            (soundOff ? "true" : "false") +
            "\n[[item]]\nfile = \"clip.avi\"\n[[item]]\nfile = \"last.bmp\"\n";
        const auto built = buildSaver(dir, manifest);
        ASSERT_EQ(built.status, 0) << built.err;
        const std::string video = dir.file("show.mp4");
        const auto rendered = runCommand(render(dir) + " show " + dir.file("saver") +
                                         " --size 64x48 --seconds 2 --video " + video);
        ASSERT_EQ(rendered.status, 0) << rendered.err;
        if (soundOff) {
            // Nothing to hear, so the video has no sound at all.
            const auto report = runCommand("gst-discoverer-1.0 " + video);
            EXPECT_EQ(report.out.find("audio #"), std::string::npos) << report.out;
            continue;
        }
        const std::vector<int16_t> sound = decodedSound(dir, video);
        EXPECT_NEAR(double(sound.size()) / 8, 2000, 40);
        EXPECT_GT(peak(sound, 50, 950), 8000);
        EXPECT_LT(peak(sound, 1100, 2000), 100);
    }
}

}  // namespace
}  // namespace glimmora::test
