// The show on X11 at 200 %, each way a desktop or a user asks for it: a
// 3840x2160 Xvfb with Xft.dpi 192 (what desktops set), with QT_SCALE_FACTOR=2
// and with QT_SCREEN_SCALE_FACTORS=2; the full-screen show, a presentation
// and XScreenSaver's display mode over the root window. The whole screen must
// show what glimmora-render composes for 3840x2160 device pixels at scale 2:
// nothing of the desktop beside the show, logo and caption at twice their
// pixel size, drawn at the device resolution.

#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <string>
#include <vector>

#include "tests/app/saver_xvfb_fixture.h"
#include "tests/support/scaled_show.h"

namespace glimmora::test {
namespace {

const std::string kRender = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-render";
constexpr int kWidth = 3840, kHeight = 2160;

struct ScaleCase {
    const char* name;
    bool xftDpi192;  // the X resources say Xft.dpi: 192
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class SaverAt200Percent : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SaverAt200Percent, WholeScreenIsTheCompositionAtDevicePixels) {
    const ScaleCase& c = GetParam();
    if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer xvfb(std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24");
    ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
    TempDir dir;
    for (const char* folder : {"runtime", "config", "show", "data"})
        std::filesystem::create_directory(dir.file(folder));
    chmod(dir.file("runtime").c_str(), 0700);
    if (c.xftDpi192) {
        ASSERT_EQ(runCommand("DISPLAY=" + xvfb.display() +
                             " xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "
                             "\"$(printf 'Xft.dpi:\\t192\\n')\"")
                      .status,
                  0);
    }
    std::string err;
    const std::string saver = buildScaledShow(dir.file("show"), kPack, kPlayer, err);
    ASSERT_FALSE(saver.empty()) << err;
    const QImage expected =
        composeScaledShow(kRender, saver, kWidth, kHeight, 2.0, dir.file("composed.png"));
    ASSERT_EQ(expected.size(), QSize(kWidth, kHeight));

    std::map<std::string, std::string> environment = {
        {"DISPLAY", xvfb.display()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"WAYLAND_DISPLAY", ""},
        {"XDG_RUNTIME_DIR", dir.file("runtime")},
        {"XDG_CONFIG_HOME", dir.file("config")},
        {"XDG_DATA_HOME", dir.file("data")},
        {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
        {"NO_AT_BRIDGE", "1"},
    };
    environment.insert(c.environment.begin(), c.environment.end());
    ChildProcess player(saver, c.arguments, environment, dir.file("player.out"),
                        dir.file("player.err"));
    ShotDifference d;
    const bool shown = waitUntil(
        [&] {
            const std::string file = dir.file("screen.xwd");
            if (runCommand("xwd -display " + xvfb.display() + " -root -silent -out " + file)
                    .status != 0)
                return false;
            const RgbPicture screen = parseXwd(readBytes(file));
            if (screen.width != kWidth) return false;
            d = compareWithComposition([&](int x, int y) { return screen.at(x, y); }, expected);
            return d.worstOnGrid <= 6 && d.farOffShare <= 0.0005;
        },
        kLong);
    EXPECT_TRUE(shown) << "worst difference on the grid " << d.worstOnGrid << ", "
                       << d.farOffShare * 100 << " % of the pixels far off\n"
                       << readText(dir.file("player.err"));
    EXPECT_TRUE(player.running()) << readText(dir.file("player.err"));
}

const ScaleCase kCases[] = {
    {"XftDpi192", true, {}, {"/s"}},
    {"QtScaleFactor2", false, {{"QT_SCALE_FACTOR", "2"}}, {"/s"}},
    {"QtScreenScaleFactors2", false, {{"QT_SCREEN_SCALE_FACTORS", "2"}}, {"/s"}},
    {"PresentationAtXftDpi192", true, {}, {"--presentation"}},
    {"RootWindowAtXftDpi192", true, {}, {"--root"}},
};

INSTANTIATE_TEST_SUITE_P(Xvfb, SaverAt200Percent, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace glimmora::test
