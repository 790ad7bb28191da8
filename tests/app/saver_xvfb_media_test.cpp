// Media items in the full-screen show on a private X server: an animated
// GIF's frames, a clip in its panel, item sounds and a melody.

#include "tests/app/saver_xvfb_fixture.h"

namespace glimmora::test {
namespace {

// --- media items --------------------------------------------------------------

bool nearWithin(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// An animated GIF (red and green frames, 400 ms each) fills the screen and
// changes on it; a blue 64 x 48 clip of four seconds (long enough to be seen on
// a busy machine) plays centred in its panel
// (PlaceVideoPanel, mode 2: 65 x 49 at (368, 276)) with the black backdrop
// around it, and the show goes on to the next picture when it ends. With an
// item sound and a MIDI melody playing, ESC leaves no media file behind.
TEST_F(SaverOnXvfb, GifFramesChangeAndAClipPlaysInItsPanel) {
    GifFrameSpec red = solidFrame(0, 0, 160, 120, 1), green = solidFrame(0, 0, 160, 120, 2);
    red.delayHundredths = green.delayHundredths = 40;
    writeBytes(dir_.file("show/anim.gif"), writeGif(160, 120, {red, green}, true));
    ASSERT_TRUE(
        makeMedia(clipPipeline("blue", 64, 48, 100, kAviEncoder), dir_.file("show/clip.avi")));
    ASSERT_TRUE(makeMedia(wavPipeline(300), dir_.file("show/enter.wav")));
    writeBytes(dir_.file("show/tune.mid"), shortMidi());
    writeSolidPicture(dir_.file("show/last.png"), kItemColours[0], 160, 120, "PNG");
    writeText(dir_.file("show/show.toml"),
              "SaverName = \"Media Show\"\nDisplayOrder = 0\nStretch = 1\nSeconds = 3\n"
              "BackColor1 = 0\nBackColor2 = 0\nLoop = true\n" +
                  exits(false, false, false, true) +
                  "[[item]]\nfile = \"anim.gif\"\n"
                  "[[item]]\nfile = \"clip.avi\"\nItemStretch = 2\n"
                  "[[item]]\nfile = \"last.png\"\nSoundIndex = 0\n"
                  "[[sound]]\nfile = \"enter.wav\"\n"
                  "[[melody]]\nfile = \"tune.mid\"\n");
    const std::string saver = dir_.file("saver");
    const auto built = runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " + saver +
                                  " --engine " + kPlayer);
    ASSERT_EQ(built.status, 0) << built.err;

    xdotool("mousemove 400 300");
    auto player = startPlayer(saver, {"/s"});
    bool sawRed = false, sawGreen = false;
    EXPECT_TRUE(waitUntil(
        [&] {
            const RgbPicture screen = screenshot();
            if (screen.empty()) return false;
            sawRed = sawRed || near(screen.at(400, 300), 0xFF0000);
            sawGreen = sawGreen || near(screen.at(400, 300), 0x00FF00);
            return sawRed && sawGreen;
        },
        kLong))
        << "GIF frames seen: red " << sawRed << ", green " << sawGreen << "\n"
        << playerErrors();

    RgbPicture clip;
    const auto clipShown = [&] {
        clip = screenshot();
        return !clip.empty() && nearWithin(clip.at(400, 300), 0x0000FF, 40) &&
               near(clip.at(100, 100), 0x000000);
    };
    ASSERT_TRUE(waitUntil(clipShown, kLong)) << playerErrors();
    for (auto [x, y] : {std::pair{370, 278}, {430, 322}, {400, 280}})
        EXPECT_TRUE(nearWithin(clip.at(x, y), 0x0000FF, 40)) << x << "," << y;
    for (auto [x, y] : {std::pair{364, 300}, {437, 300}, {400, 272}, {400, 329}})
        EXPECT_TRUE(near(clip.at(x, y), 0x000000)) << x << "," << y;
    // The clip ends after four seconds and the next item follows.
    EXPECT_TRUE(waitForItem(0, kLong)) << playerErrors();

    xdotool("key Escape");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
    expectNoExtractedMedia();
}

}  // namespace
}  // namespace glimmora::test
