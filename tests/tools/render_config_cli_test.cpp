// glimmora-render config as an author runs it: the dialog of a saver drawn
// off screen, a page the package hides refused by name.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_command.h"

namespace glimmora::test {
namespace {

const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";
const std::string kRender = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-render";

// glimmora-render with a private folder of the test's own for what it extracts.
std::string render(const TempDir& dir) {
    return "XDG_RUNTIME_DIR=" + dir.path() + " " + kRender;
}
const std::string kPlayer = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";

// Width and height from a PNG file's header; 0 x 0 when it is no PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    if (bytes.size() < 24 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') return {0, 0};
    const auto at = [&](size_t i) {
        return uint32_t(bytes[i]) << 24 | uint32_t(bytes[i + 1]) << 16 |
               uint32_t(bytes[i + 2]) << 8 | uint32_t(bytes[i + 3]);
    };
    return {at(16), at(20)};
}

// A 4 x 1 24-bit BMP.
std::vector<uint8_t> tinyBmp() {
    std::vector<uint8_t> bmp = {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                0,   0,   0,  4, 0, 0, 0, 1, 0, 0, 0,  1, 0, 24, 0};
    bmp.resize(54, 0);
    bmp.resize(66, 0x80);
    return bmp;
}

TEST(RenderConfigCli, DrawsThePagesThePackageShows) {
    TempDir dir;
    writeBytes(dir.file("item.bmp"), tinyBmp());
    const std::string manifest =
        "SaverName = \"Pages\"\nHideSoundTab = true\n[[item]]\nfile = \"item.bmp\"\n";
    writeBytes(dir.file("show.toml"), std::vector<uint8_t>(manifest.begin(), manifest.end()));
    const auto built = runCommand(kPack + " build " + dir.file("show.toml") + " -o " +
                                  dir.file("saver") + " --engine " + kPlayer);
    ASSERT_EQ(built.status, 0) << built.err;

    const auto drawn = runCommand(render(dir) + " config " + dir.file("saver") + " --page 3 -o " +
                                  dir.file("effects.png"));
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    // At least the designed page control and the side buttons.
    const auto [width, height] = pngSize(dir.file("effects.png"));
    EXPECT_GE(width, 399u + 83u);
    EXPECT_GE(height, 281u);

    const auto sized = runCommand(render(dir) + " config " + dir.file("saver") +
                                  " --size 640x480 -o " + dir.file("sized.png"));
    ASSERT_EQ(sized.status, 0) << sized.err;
    EXPECT_EQ(pngSize(dir.file("sized.png")), std::make_pair(640u, 480u));

    const auto hidden = runCommand(render(dir) + " config " + dir.file("saver") + " --page 4 -o " +
                                   dir.file("sound.png"));
    EXPECT_EQ(hidden.status, 1);
    EXPECT_NE(hidden.err.find("hides page 4"), std::string::npos) << hidden.err;
}

}  // namespace
}  // namespace glimmora::test
