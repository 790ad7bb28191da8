/*
 * Checks an animation's composed canvases against pixel lists written out by hand. Each case
 * writes a GIF from frame specs, opens it with a fill colour and asks for frames by number, in and
 * out of order, because a composed frame depends on the disposal of those before it. Further tests
 * cover delays, the loop and transparency flags, and damaged files.
 */
#include "picture/gif_animation.h"

#include <gtest/gtest.h>

#include "picture/picture_decoder.h"
#include "tests/support/gif_writer.h"

namespace glimmora::test {
namespace {

// The expected lists rely on index 1 being red, 2 green and 3 blue in the written files.
constexpr Pixel R = argb(255, 255, 0, 0), G = argb(255, 0, 255, 0), B = argb(255, 0, 0, 255);
constexpr Pixel kFill = argb(255, 10, 20, 30);
constexpr Pixel T = kFill & 0x00FFFFFFu;  // transparent: the fill colour, alpha 0

// The pixels of a 4 x 4 picture, the top row first.
std::vector<Pixel> pixelsOf(const Bitmap32& b) {
    // Row by row, so (x, y) is element y * width + x: in a 4 x 4 picture (1, 1) is element 5, the
    // one seeThrough sets.
    std::vector<Pixel> p;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) p.push_back(b.pixel(x, y));
    return p;
}

TEST(GifAnimation, FramesAreComposedAsTheirDisposalAsks) {
    GifFrameSpec keep = solidFrame(0, 0, 4, 4, 1);
    keep.disposal = DISPOSE_DO_NOT;
    GifFrameSpec clear = solidFrame(0, 0, 4, 4, 1);
    clear.disposal = DISPOSE_BACKGROUND;
    // Covers only the top left quarter in blue, so a failed restore leaves blue pixels over the
    // red of keep.
    GifFrameSpec restore = solidFrame(0, 0, 2, 2, 3);
    restore.disposal = DISPOSE_PREVIOUS;
    GifFrameSpec seeThrough = solidFrame(0, 0, 4, 4, 0);
    seeThrough.transparentIndex = 0;
    seeThrough.indices[5] = 2;  // (1, 1) green, the rest transparent

    struct Case {
        const char* name;
        std::vector<GifFrameSpec> frames;
        // Number of the frame whose canvas is compared, counted from 0.
        int frame;
        std::vector<Pixel> expected;
    };
    const std::vector<Case> cases = {
        {"disposal 1 keeps the frame under the next",
         {keep, solidFrame(2, 2, 2, 2, 2)},
         1,
         {R, R, R, R, R, R, R, R, R, R, G, G, R, R, G, G}},
        {"disposal 2 clears the frame's rectangle to the background",
         {clear, solidFrame(2, 2, 2, 2, 2)},
         1,
         {B, B, B, B, B, B, B, B, B, B, G, G, B, B, G, G}},
        {"disposal 3 restores what was there before",
         {keep, restore, solidFrame(3, 3, 1, 1, 2)},
         2,
         {R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, G}},
        {"disposal 3 frame itself is shown",
         {keep, restore, solidFrame(3, 3, 1, 1, 2)},
         1,
         {B, B, R, R, B, B, R, R, R, R, R, R, R, R, R, R}},
        {"a transparent frame keeps what lies below",
         {keep, seeThrough},
         1,
         {R, R, R, R, R, G, R, R, R, R, R, R, R, R, R, R}},
        {"a transparent first frame shows transparent pixels",
         {seeThrough},
         0,
         {T, T, T, T, T, G, T, T, T, T, T, T, T, T, T, T}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = writeGif(4, 4, c.frames, false);
        GifAnimation animation(file, kFill);
        // Stops the test on a wrong count, since the next line would ask for a frame that may not
        // exist.
        ASSERT_EQ(animation.frameCount(), int(c.frames.size())) << c.name;
        EXPECT_EQ(pixelsOf(animation.frame(c.frame)), c.expected) << c.name;
        // Asking again, or going back to the start and forward, gives the same frame.
        animation.frame(0);
        EXPECT_EQ(pixelsOf(animation.frame(c.frame)), c.expected) << c.name << " (again)";
    }
}

TEST(GifAnimation, DelaysLoopFlagAndTransparency) {
    GifFrameSpec a = solidFrame(0, 0, 2, 2, 1), b = solidFrame(0, 0, 2, 2, 2);
    a.delayHundredths = 10;
    b.delayHundredths = 0;
    // No pixel of b uses index 3, so transparent() has to follow the declared index rather than
    // the pixels.
    b.transparentIndex = 3;
    // The file is a temporary that is gone after this statement, so the animation must not need
    // the caller's bytes later.
    GifAnimation looping(writeGif(2, 2, {a, b}, true), kFill);
    EXPECT_TRUE(looping.loops());
    EXPECT_TRUE(looping.transparent());
    // 10 hundredths of a second are 100 ms. A stored delay of 0 is reported as 0, without a
    // minimum put in its place.
    EXPECT_EQ(looping.delayMs(0), 100);
    EXPECT_EQ(looping.delayMs(1), 0);
    GifAnimation once(writeGif(2, 2, {a}, false), kFill);
    EXPECT_FALSE(once.loops());
    EXPECT_FALSE(once.transparent());
}

TEST(GifAnimation, DamagedFilesThrow) {
    std::vector<uint8_t> file = writeGif(4, 4, {solidFrame(0, 0, 4, 4, 1)}, false);
    file.resize(file.size() / 2);
    EXPECT_THROW(GifAnimation(file, kFill), DecodeError);
    // A valid signature followed by 3 of the 7 bytes of the screen descriptor, so opening fails in
    // the header.
    const std::vector<uint8_t> junk = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3};
    EXPECT_THROW(GifAnimation(junk, kFill), DecodeError);
}

}  // namespace
}  // namespace glimmora::test
