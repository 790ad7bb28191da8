// glimmora-render show as an author runs it: a small saver rendered to PNG
// frames under the virtual clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
