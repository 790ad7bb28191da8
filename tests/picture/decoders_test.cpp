/*
 * Encodes small JPEG and GIF pictures in memory, decodes them through a registry filled by
 * registerEngineDecoders and compares sizes and pixels with values computed from the same input.
 * The extension passed to the registry selects the decoder, and the result lands in a
 * DecodedPicture that the caller owns and may reuse. JPEG tests also cover the decode hint, which
 * lets a picture come out reduced while its natural size is still reported. GIF tests follow the
 * transparent colour from decoding through keying out to composing, in that order. Bad input has
 * to surface as DecodeError.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "compose/compose_picture.h"
#include "picture/gif_decoder.h"
#include "picture/gif_key_out.h"
#include "picture/jpeg_decoder.h"
#include "picture/picture_decoder.h"
#include "tests/picture/encoded_pictures.h"

namespace glimmora::test {
namespace {

// Builds a new registry on each call, so no test depends on what another registered. Calls such as
// engineRegistry().decode(...) use a temporary that is gone after the statement, while the decoded
// pixels stay in the caller's picture.
PictureDecoderRegistry engineRegistry() {
    PictureDecoderRegistry registry;
    registerEngineDecoders(registry);
    return registry;
}

TEST(JpegDecoder, DecodesColoursAtTheNaturalSize) {
    const auto bytes = encodeJpeg(64, 48);
    DecodedPicture picture;
    engineRegistry().decode(".JPG", bytes, {}, picture);
    // The size is asserted, not just expected, because the loop below reads pixels at coordinates
    // that need the full 64 x 48.
    ASSERT_EQ(picture.bitmap.width(), 64);
    ASSERT_EQ(picture.bitmap.height(), 48);
    EXPECT_EQ(picture.naturalWidth, 64);
    EXPECT_EQ(picture.naturalHeight, 48);
    for (int y = 0; y < 48; y += 7)
        for (int x = 0; x < 64; x += 9) {
            const Pixel p = picture.bitmap.pixel(x, y);
            ASSERT_EQ(alphaOf(p), 255u);
            // Red rises from 0 in column 0 to 255 in column 63, so column 9 expects 9 * 255 / 63 =
            // 36. JPEG is lossy, hence the tolerance of 8 rather than an exact match.
            ASSERT_NEAR(redOf(p), x * 255 / 63, 8) << x << "," << y;
            ASSERT_NEAR(greenOf(p), y * 255 / 47, 8) << x << "," << y;
            ASSERT_NEAR(blueOf(p), 90, 8) << x << "," << y;
        }
    EXPECT_TRUE(picture.opaque) << "callers may skip making a JPEG opaque";
    // The same result reused for a GIF, whose pixels may be keyed out later, no
    // longer promises opaque pixels.
    GifFrame frame{2, 2, 0, 0, 2, 2, {0, 1, 2, 3}, -1, false, 1};
    engineRegistry().decode(".gif", encodeGif(frame), {}, picture);
    EXPECT_FALSE(picture.opaque);
}

TEST(JpegDecoder, ScalesInTheDctDomainButReportsTheNaturalSize) {
    const auto bytes = encodeJpeg(640, 480);
    DecodedPicture picture;
    // Drawn fitted into 100 x 100 (100 x 75): 1/4 gives 160 x 120, 1/8 would be too small.
    engineRegistry().decode("jpeg", bytes, {100, 100, true}, picture);
    EXPECT_EQ(picture.bitmap.width(), 160);
    EXPECT_EQ(picture.bitmap.height(), 120);
    EXPECT_EQ(picture.naturalWidth, 640);
    EXPECT_EQ(picture.naturalHeight, 480);
    // The reduced picture still shows the same colours at the same relative places.
    const Pixel corner = picture.bitmap.pixel(159, 119);
    // At 1/4 scale, pixel (159, 119) covers source columns 636 to 639 and rows 476 to 479, the
    // corner where red and green peak. A crop in place of a reduction would show much lower values
    // here.
    EXPECT_NEAR(redOf(corner), 255, 10);
    EXPECT_NEAR(greenOf(corner), 255, 10);
}

TEST(JpegDecoder, ScaleNeverGoesBelowTheDrawnSize) {
    struct Case {
        int width, height;
        DecodeHint hint;
        int denominator;
    };
    // The expected denominator is the largest one whose reduced picture still covers the drawn
    // size. For 6000 x 4000 fitted to 1620 x 1080, 1/2 gives 3000 x 2000, but 1/4 gives 1500 x
    // 1000 and falls short. Reduced sizes round up, so 17 x 9 at 1/8 is 3 x 2. Stretching 1000 x
    // 4000 to 1920 wide leaves no room for any reduction.
    const Case cases[] = {
        {6000, 4000, {1920, 1080, true}, 2},   // fitted 1620 x 1080
        {6000, 4000, {3840, 2160, true}, 1},   // fitted 3240 x 2160 > 3000
        {6000, 4000, {640, 480, true}, 8},     // fitted 640 x 427 <= 750 x 500
        {1000, 4000, {1920, 1080, true}, 2},   // fitted 270 x 1080
        {1000, 4000, {1920, 1080, false}, 1},  // stretched to 1920 x 1080
        {6000, 4000, {1920, 1080, false}, 2},
        {6000, 4000, {}, 1},                // no hint: natural size
        {800, 600, {1920, 1080, true}, 1},  // drawn larger than it is
        {17, 9, {2, 1, true}, 8},           // 3 x 2 still covers 2 x 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(JpegDecoder::scaleDenominator(c.width, c.height, c.hint), c.denominator)
            << c.width << "x" << c.height << " into " << c.hint.width << "x" << c.hint.height;
}

TEST(DecodeHintForMode, FitsStretchesOrKeepsTheNaturalSize) {
    EXPECT_TRUE(decodeHintForMode(2, 1920, 1080).isNone());
    EXPECT_TRUE(decodeHintForMode(3, 1920, 1080).isNone());
    // Fitting is also the result for a negative mode, so an unexpected value still gives a usable
    // hint.
    for (int mode : {0, 4, 5, 6, -1}) {
        const DecodeHint hint = decodeHintForMode(mode, 1920, 1080);
        EXPECT_EQ(hint.width, 1920);
        EXPECT_TRUE(hint.fitted) << mode;
    }
    EXPECT_FALSE(decodeHintForMode(1, 1920, 1080).fitted);
}

TEST(GifDecoder, FirstFrameOnItsScreenWithTheTransparentColour) {
    for (const bool interlaced : {false, true}) {
        // The screen is 5 x 10 and the 3 x 9 frame sits at (1, 1), leaving row 0 and columns 0 and
        // 4 uncovered. Index 2 is transparent and index 1 is the background. Nine rows give each
        // of the four interlace passes at least one row, and the first pass two.
        GifFrame frame{5, 10, 1, 1, 3, 9, {}, 2, interlaced, 1};
        // A cycle of 4 over rows of 3 makes neighbouring rows differ (0 1 2, then 3 0 1), so a row
        // put in the wrong place by deinterlacing shows up.
        for (int i = 0; i < 27; ++i) frame.indices.push_back(uint8_t(i % 4));
        DecodedPicture picture;
        engineRegistry().decode(".Gif", encodeGif(frame), {}, picture);
        ASSERT_EQ(picture.bitmap.width(), 5);
        ASSERT_EQ(picture.bitmap.height(), 10);
        EXPECT_EQ(picture.transparentIndex, 2);
        const GifColorType t = gifPaletteColour(2);
        // Decoding leaves transparent pixels opaque in their palette colour and reports that
        // colour; turning them transparent is a separate step, keyOutPixel.
        EXPECT_EQ(picture.transparentPixel, argb(255, t.Red, t.Green, t.Blue));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool inFrame = x >= 1 && x < 4 && y >= 1;
                // Outside the frame the transparent index 2 is expected, not the background index
                // 1. Inside, (2, 3) reads entry 2 * 3 + 1 = 7, which holds 7 % 4 = 3.
                const int index = inFrame ? frame.indices[size_t((y - 1) * 3 + x - 1)] : 2;
                const GifColorType c = gifPaletteColour(index);
                ASSERT_EQ(picture.bitmap.pixel(x, y), argb(255, c.Red, c.Green, c.Blue))
                    << (interlaced ? "interlaced " : "") << x << "," << y;
            }
    }
}

TEST(GifDecoder, KeyedOutTransparentPixelsShowTheBackdropWhenComposed) {
    // A 2 x 2 GIF whose index 3 is transparent, drawn at its own size.
    GifFrame frame{2, 2, 0, 0, 2, 2, {0, 3, 1, 0}, 3};
    DecodedPicture picture;
    engineRegistry().decode("gif", encodeGif(frame), {}, picture);
    const Pixel backColour1 = argb(255, 1, 2, 3);
    keyOutPixel(picture.bitmap, picture.transparentPixel, backColour1);
    EXPECT_EQ(picture.bitmap.pixel(1, 0), argb(0, 1, 2, 3));

    Bitmap32 target(4, 4);
    const Pixel backdrop = argb(255, 200, 100, 50);
    target.fill(backdrop);
    // The rectangle's right and bottom edges are exclusive, so picture pixel (x, y) lands on
    // target (x + 1, y + 1). The keyed-out pixel (1, 0) therefore falls on (2, 1), where the
    // backdrop must survive, and (0, 0) lies outside the drawing.
    ComposePicture(picture.bitmap, target, {1, 1, 3, 3}, false, nullptr);
    const GifColorType c0 = gifPaletteColour(0), c1 = gifPaletteColour(1);
    EXPECT_EQ(target.pixel(1, 1), argb(255, c0.Red, c0.Green, c0.Blue));
    EXPECT_EQ(target.pixel(2, 1), backdrop);
    EXPECT_EQ(target.pixel(1, 2), argb(255, c1.Red, c1.Green, c1.Blue));
    EXPECT_EQ(target.pixel(0, 0), backdrop);
}

TEST(GifDecoder, WithoutTransparencyTheScreenTakesTheBackgroundColour) {
    // The 1 x 1 frame covers just the first of three screen pixels, so (2, 0) shows what the
    // decoder filled the screen with: background index 3.
    GifFrame frame{3, 1, 0, 0, 1, 1, {0}, -1, false, 3};
    DecodedPicture picture;
    engineRegistry().decode("gif", encodeGif(frame), {}, picture);
    EXPECT_EQ(picture.transparentIndex, -1);
    const GifColorType c = gifPaletteColour(3);
    EXPECT_EQ(picture.bitmap.pixel(2, 0), argb(255, c.Red, c.Green, c.Blue));
}

TEST(PictureDecoderRegistry, BadInputIsADecodeError) {
    const PictureDecoderRegistry registry = engineRegistry();
    DecodedPicture picture;
    const auto jpeg = encodeJpeg(40, 30);
    GifFrame frame{4, 4, 0, 0, 4, 4, std::vector<uint8_t>(16, 1)};
    const auto gif = encodeGif(frame);
    struct Case {
        const char* extension;
        std::vector<uint8_t> bytes;
    };
    // The .swf and .wmf cases carry a valid JPEG, so their failure can come from the extension
    // alone. GIF bytes under .jpg and the reverse show that content does not override the
    // extension. Cutting a few bytes off the end must throw too, rather than yield a partly filled
    // picture.
    const Case cases[] = {
        {".swf", jpeg},  // no decoder
        {".wmf", jpeg},
        {".jpg", {}},                                                      // empty
        {".jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 200)},  // truncated
        {".jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.end() - 40)},
        {".jpg", gif},  // another format
        {".gif", {}},
        {".gif", std::vector<uint8_t>(gif.begin(), gif.begin() + 20)},
        {".gif", std::vector<uint8_t>(gif.begin(), gif.end() - 6)},
        {".gif", jpeg},
    };
    for (const Case& c : cases)
        EXPECT_THROW(registry.decode(c.extension, c.bytes, {}, picture), DecodeError)
            << c.extension << " " << c.bytes.size();
}

TEST(PictureDecoderRegistry, DecodesFilesByTheirExtension) {
    const PictureDecoderRegistry registry = engineRegistry();
    const auto folder = std::filesystem::temp_directory_path() / "glimmora-decoders-test";
    std::filesystem::create_directories(folder);
    const auto path = folder / "SSIMG.JPE";
    const auto jpeg = encodeJpeg(40, 30);
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before decodeFile opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    DecodedPicture picture;
    registry.decodeFile(path.string(), {}, picture);
    EXPECT_EQ(picture.bitmap.width(), 40);
    EXPECT_THROW(registry.decodeFile((folder / "missing.jpg").string(), {}, picture), DecodeError);
    EXPECT_THROW(registry.decodeFile((folder / "noextension").string(), {}, picture), DecodeError);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace glimmora::test
