#include "picture/gif_frame_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "picture/picture_decoder.h"
#include "tests/support/gif_reference.h"
#include "tests/support/gif_writer.h"
#include "tests/support/temp_dir.h"

namespace glimmora::test {
namespace {

constexpr Pixel R = argb(255, 255, 0, 0), G = argb(255, 0, 255, 0), B = argb(255, 0, 0, 255);
constexpr Pixel kFill = argb(255, 10, 20, 30);
constexpr Pixel T = kFill & 0x00FFFFFFu;  // transparent: the fill colour, alpha 0

std::vector<Pixel> pixelsOf(const Bitmap32& b) {
    std::vector<Pixel> p;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) p.push_back(b.pixel(x, y));
    return p;
}

// The file must outlive the reader, which reads it as it goes.
GifFrameReader readerOf(std::vector<uint8_t>&& file,
                        const std::atomic<bool>* cancel = nullptr) = delete;
GifFrameReader readerOf(const std::vector<uint8_t>& file,
                        const std::atomic<bool>* cancel = nullptr) {
    return GifFrameReader(std::make_unique<GifMemorySource>(file), kFill, cancel);
}

TEST(GifFrameReader, FramesAreComposedAsTheirDisposalAsks) {
    GifFrameSpec keep = solidFrame(0, 0, 4, 4, 1);
    keep.disposal = DISPOSE_DO_NOT;
    GifFrameSpec clear = solidFrame(0, 0, 4, 4, 1);
    clear.disposal = DISPOSE_BACKGROUND;
    GifFrameSpec restore = solidFrame(0, 0, 2, 2, 3);
    restore.disposal = DISPOSE_PREVIOUS;
    GifFrameSpec seeThrough = solidFrame(0, 0, 4, 4, 0);
    seeThrough.transparentIndex = 0;
    seeThrough.indices[5] = 2;  // (1, 1) green, the rest transparent

    struct Case {
        const char* name;
        std::vector<GifFrameSpec> frames;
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
        GifFrameReader reader = readerOf(file);
        ASSERT_EQ(reader.frameCount(), int(c.frames.size())) << c.name;
        // Twice through: after the last frame the file is read again from frame 0.
        for (int pass = 0; pass < 2; ++pass) {
            int n = -1;
            while (n != c.frame) n = reader.next();
            EXPECT_EQ(pixelsOf(reader.canvas()), c.expected) << c.name << ", pass " << pass;
            while (reader.current() != reader.frameCount() - 1) reader.next();
        }
    }
}

// Frame k's own colour table maps index y * 16 + x to the colour (x, y, 40 k):
// every pixel on the canvas names the frame it came from and its place in it.
GifFrameSpec encodingFrame(int k, int left, int top, int width, int height, int disposal,
                           int transparentIndex, bool interlaced) {
    GifFrameSpec f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.disposal = disposal;
    f.transparentIndex = transparentIndex;
    f.interlaced = interlaced;
    for (int i = 0; i < 256; ++i)
        f.palette.push_back({uint8_t(i % 16), uint8_t(i / 16), uint8_t(40 * k)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) f.indices.push_back(uint8_t(y * 16 + x));
    return f;
}

TEST(GifFrameReader, FrameByFrameGivesTheWholeFileDecodesPixels) {
    // Index 17 is (1, 1) of each frame: the transparent one where a frame has one.
    const std::vector<GifFrameSpec> frames = {
        encodingFrame(0, 0, 0, 12, 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, false),
        encodingFrame(1, 2, 1, 6, 9, DISPOSE_PREVIOUS, 17, true),
        encodingFrame(2, 5, 3, 7, 7, DISPOSE_BACKGROUND, NO_TRANSPARENT_COLOR, false),
        encodingFrame(3, 1, 2, 4, 8, DISPOSE_PREVIOUS, NO_TRANSPARENT_COLOR, true),
        encodingFrame(4, 0, 0, 9, 3, DISPOSAL_UNSPECIFIED, 17, false),
        encodingFrame(5, 3, 4, 9, 6, DISPOSE_BACKGROUND, 17, true),
    };
    const std::vector<uint8_t> file = writeGif(12, 10, frames, true);
    const std::vector<Bitmap32> expected = wholeFileFrames(file, kFill);
    ASSERT_EQ(expected.size(), frames.size());

    TempDir dir;
    writeBytes(dir.file("a.gif"), file);
    GifFrameReader fromMemory = readerOf(file);
    // The item's file is deleted while the reader still holds it open.
    GifFrameReader fromFile(std::make_unique<GifFileSource>(dir.file("a.gif")), kFill);
    unlink(dir.file("a.gif").c_str());
    for (GifFrameReader* reader : {&fromMemory, &fromFile}) {
        EXPECT_EQ(reader->frameCount(), 6);
        EXPECT_TRUE(reader->loops());
        EXPECT_TRUE(reader->transparent());
        for (int n = 0; n < 2 * 6; ++n) {
            ASSERT_EQ(reader->next(), n % 6);
            EXPECT_EQ(pixelsOf(reader->canvas()), pixelsOf(expected[size_t(n % 6)]))
                << "frame " << n % 6;
        }
    }
}

TEST(GifFrameReader, DelaysLoopFlagAndTransparency) {
    GifFrameSpec a = solidFrame(0, 0, 2, 2, 1), b = solidFrame(0, 0, 2, 2, 2);
    a.delayHundredths = 10;
    b.delayHundredths = 0;
    b.transparentIndex = 3;
    const std::vector<uint8_t> twoFrames = writeGif(2, 2, {a, b}, true);
    GifFrameReader looping = readerOf(twoFrames);
    EXPECT_TRUE(looping.loops());
    EXPECT_TRUE(looping.transparent());
    looping.next();
    EXPECT_EQ(looping.delayMs(), 100);
    looping.next();
    EXPECT_EQ(looping.delayMs(), 0);
    const std::vector<uint8_t> oneFrame = writeGif(2, 2, {a}, false);
    GifFrameReader once = readerOf(oneFrame);
    EXPECT_FALSE(once.loops());
    EXPECT_FALSE(once.transparent());
}

TEST(GifFrameReader, DamagedFilesThrow) {
    std::vector<uint8_t> file = writeGif(4, 4, {solidFrame(0, 0, 4, 4, 1)}, false);
    file.resize(file.size() / 2);
    EXPECT_THROW(readerOf(file), DecodeError);
    const std::vector<uint8_t> junk = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3};
    EXPECT_THROW(readerOf(junk), DecodeError);
}

TEST(GifFrameReader, TheBoundIsTheCanvasNotTheLength) {
    struct Case {
        int width, height, frames;
        bool accepted;
    };
    const Case cases[] = {
        {4096, 4096, 1, true},     // a 4K screen's worth fits
        {4097, 4096, 1, false},    // one column more than the bound
        {65535, 65535, 1, false},  // a hostile header
        {1920, 1080, 200, true},   // a long animation of a full-HD screen
        {4, 4, 3000, true},        // many frames
    };
    for (const Case& c : cases) {
        const std::vector<GifFrameSpec> frames(size_t(c.frames), solidFrame(0, 0, 1, 1, 1));
        const std::vector<uint8_t> file = writeGif(c.width, c.height, frames, true);
        if (c.accepted) {
            GifFrameReader reader = readerOf(file);
            EXPECT_EQ(reader.frameCount(), c.frames) << c.width << "x" << c.height;
        } else {
            EXPECT_THROW(readerOf(file), DecodeError) << c.width << "x" << c.height;
        }
    }
}

// Sets the cancel flag once the reader has read up to byte cancelAt, and
// counts the bytes read after that. The counts live outside: the reader owns
// the source.
struct CancelWatch {
    std::atomic<bool> cancel = false;
    int64_t cancelAt = INT64_MAX;
    int64_t readAfter = 0;
    void cancelFrom(int64_t at) {
        cancel = false;
        cancelAt = at;
        readAfter = 0;
    }
};

class CancellingSource final : public GifByteSource {
  public:
    CancellingSource(std::span<const uint8_t> data, CancelWatch& watch)
        : inner_(data), watch_(watch) {}
    size_t read(uint8_t* buffer, size_t wanted) override {
        const size_t n = inner_.read(buffer, wanted);
        if (watch_.cancel) watch_.readAfter += int64_t(n);
        if (inner_.position() >= watch_.cancelAt) watch_.cancel = true;
        return n;
    }
    void rewind() override { inner_.rewind(); }
    int64_t size() const override { return inner_.size(); }
    int64_t position() const override { return inner_.position(); }

  private:
    GifMemorySource inner_;
    CancelWatch& watch_;
};

TEST(GifFrameReader, ACancelledReadStopsWithinARowOrABlock) {
    // Two 256 x 256 frames of random indices, which LZW hardly compresses.
    std::vector<GifFrameSpec> frames(2, solidFrame(0, 0, 256, 256, 0));
    uint32_t seed = 1;
    for (GifFrameSpec& f : frames)
        for (uint8_t& index : f.indices) index = uint8_t((seed = seed * 1103515245 + 12345) >> 30);
    const std::vector<uint8_t> file = writeGif(256, 256, frames, false);
    const int64_t middle = int64_t(file.size()) / 4;  // inside the first frame's data
    // A row of 256 indices or one block of the file at most, never the rest.
    const int64_t bound = 2 * 256;
    ASSERT_GT(int64_t(file.size()) - middle, 10 * bound);

    CancelWatch watch;
    watch.cancelFrom(middle);  // while the file is read through
    EXPECT_THROW(
        GifFrameReader(std::make_unique<CancellingSource>(file, watch), kFill, &watch.cancel),
        DecodeCancelled);
    EXPECT_LE(watch.readAfter, bound);

    watch.cancelFrom(INT64_MAX);
    GifFrameReader reader(std::make_unique<CancellingSource>(file, watch), kFill, &watch.cancel);
    watch.cancelFrom(middle);  // while the first frame is composed
    EXPECT_THROW(reader.next(), DecodeCancelled);
    EXPECT_LE(watch.readAfter, bound);
    // Wanted again, it starts over from the first frame.
    watch.cancelFrom(INT64_MAX);
    EXPECT_EQ(reader.next(), 0);
    EXPECT_EQ(reader.next(), 1);
}

}  // namespace
}  // namespace glimmora::test
