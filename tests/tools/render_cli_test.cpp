// glimmora-render show as an author runs it: a small saver rendered to PNG
// frames under the virtual clock.

#include <gtest/gtest.h>

#include <filesystem>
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
    writeBytes(dir.file("show.toml"), std::vector<uint8_t>(manifest.begin(), manifest.end()));
    const auto built = runCommand(kPack + " build " + dir.file("show.toml") + " -o " +
                                  dir.file("saver") + " --engine " + kPlayer);
    ASSERT_EQ(built.status, 0) << built.err;
    std::filesystem::create_directory(dir.file("frames"));
    const auto rendered =
        runCommand("QT_QPA_PLATFORM=offscreen " + kRender + " show " + dir.file("saver") +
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
    writeBytes(dir.file("show.toml"), std::vector<uint8_t>(manifest.begin(), manifest.end()));
    const auto built = runCommand(kPack + " build " + dir.file("show.toml") + " -o " +
                                  dir.file("saver") + " --engine " + kPlayer);
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string out = dir.file("frames");
    const auto rendered = runCommand("QT_QPA_PLATFORM=offscreen " + kRender + " show " +
                                     dir.file("saver") + " --size 64x48 --seconds 7 --out " + out);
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

// The two items of a show that plays once through in four seconds: one second
// each, and a transition of a few steps at speed 10 before the second.
std::string writeTwoItemSaver(const TempDir& dir) {
    writeBytes(dir.file("red.bmp"), solidBmp(16, 12, 0xD02020));
    writeBytes(dir.file("blue.bmp"), solidBmp(16, 12, 0x2040D0));
    const std::string manifest =
        "SaverName = \"Video\"\nSeconds = 1\nEffectSpeed = 10\nEffect = [115]\n"
        "[[item]]\nfile = \"red.bmp\"\n[[item]]\nfile = \"blue.bmp\"\n";
    writeBytes(dir.file("show.toml"), std::vector<uint8_t>(manifest.begin(), manifest.end()));
    const auto built = runCommand(kPack + " build " + dir.file("show.toml") + " -o " +
                                  dir.file("saver") + " --engine " + kPlayer);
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
        std::string command = "QT_QPA_PLATFORM=offscreen " + kRender + " show " + saver +
                              " --size 64x48 --video " + video;
        if (*c.seconds) command += std::string(" --seconds ") + c.seconds;
        if (*c.fps) command += std::string(" --fps ") + c.fps;
        const auto rendered = runCommand(command);
        ASSERT_EQ(rendered.status, 0) << c.file << rendered.err;
        EXPECT_EQ(rendered.out, std::to_string(c.frames) + " frames in " + video + "\n");

        const auto report = runCommand("gst-discoverer-1.0 " + video);
        ASSERT_EQ(report.status, 0) << report.out << report.err;
        EXPECT_NE(report.out.find(c.codec), std::string::npos) << report.out;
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

}  // namespace
}  // namespace glimmora::test
