/*
 * Builds BMP files in memory, decodes them through a registry holding the engine's decoders, and
 * compares the pixels with values computed from their positions. The same position formulas feed
 * the writer and the expectations, so a flipped row, shifted column or swapped channel shows up as
 * a mismatch. Special cases start from a valid written file and then patch, replace or shorten its
 * bytes, which depends on the field offsets the writer uses. A last group reads files from disk,
 * so that the decoder is not judged only against the writer used here.
 */
#include "picture/bmp_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

#include "picture/picture_decoder.h"
#include "tests/picture/bmp_writer.h"

namespace glimmora::test {
namespace {

using Compression = BmpWriteCompression;

// A new registry for each call, so no test case depends on decoder state left by an earlier one.
PictureDecoderRegistry engineRegistry() {
    PictureDecoderRegistry registry;
    registerEngineDecoders(registry);
    return registry;
}

// A decoding exception passes straight through to the caller; the tests that expect a failure rely
// on that or call the registry themselves.
DecodedPicture decoded(const std::vector<uint8_t>& file, const char* extension = ".bmp") {
    DecodedPicture picture;
    engineRegistry().decode(extension, file, {}, picture);
    return picture;
}

// Every pixel names its own position: red and green rise with x and y, blue and
// alpha mix both.
Pixel coordinatePixel(int x, int y) {
    // The factors 37 and 53 are odd, so red differs between all 13 default columns and green
    // between all 5 rows even after wrapping at 256. For example (12, 4) gives red 455 & 255 = 199
    // and green 241.
    return argb(uint32_t(x * 23 + y * 41 + 1) & 255, uint32_t(x * 37 + 11) & 255,
                uint32_t(y * 53 + 29) & 255, uint32_t(x * 11 + y * 29 + 5) & 255);
}

// Palette index of (x, y): runs of one index on the left (for the RLE encoder),
// a new index at every pixel on the right.
uint32_t coordinateIndex(int x, int y, int colours) {
    // With 16 colours row 0 is 1 1 1 1 12 15 2 5 8 11 14 1 4: one encoded run of four, then a
    // literal of nine. The odd literal length also makes the writer add a pad byte. The modulo
    // keeps an index inside a short palette.
    return uint32_t(x < 4 ? (y * 2 + 1) % colours : (x * 3 + y) % colours);
}

// Red is the index itself, so no two of the 256 possible entries are equal and a wrong index
// cannot pass unnoticed. i must stay within 0..255.
Pixel paletteColour(int i) {
    return argb(255, uint32_t(i), uint32_t(255 - i), uint32_t(i * 7) & 255);
}

// For 0 colours the result is empty, which suits pictures above 8 bits, where the writer reads no
// palette.
std::vector<Pixel> testPalette(int colours) {
    std::vector<Pixel> palette;
    for (int i = 0; i < colours; ++i) palette.push_back(paletteColour(i));
    return palette;
}

// One row of the format table. masks are in the order red, green, blue, alpha, and paletteColours
// of 0 stands for the full 2^bits, as in BmpWriteSpec.
struct Format {
    int bits;
    Compression compression;
    uint32_t masks[4];
    int paletteColours;
};

// Whether a header version can describe a format.
bool headerCanHold(uint32_t headerSize, const Format& f) {
    // The 12-byte header has no compression field and no masks, so only plain 1, 2, 4, 8 and 24
    // bit pictures are tried with it.
    if (headerSize == 12) return f.compression == Compression::none && f.bits != 16 && f.bits != 32;
    // The compression field sits at bytes 16 to 19 of the header. A 16-byte header ends just
    // before it, so it cannot announce runs or bit fields.
    if (headerSize < 20) return f.compression == Compression::none;
    // Code 3, which means bit fields in the other headers, means Huffman coding in an OS/2 header,
    // so bit fields cannot be expressed there.
    if (bmpHeaderIsOs2(headerSize))
        return f.compression == Compression::none || f.compression == Compression::rle;
    return true;
}

// Whether the decoded picture keeps the alpha the file stores.
bool keepsAlpha(uint32_t headerSize, const Format& f) {
    // This compression carries four masks whatever the header size: those that do not fit in the
    // header follow it. The alpha mask therefore reaches the decoder even with a 40-byte header.
    if (f.compression == Compression::alphaBitFields) return f.masks[3] != 0;
    // Plain bit fields add at most three masks after the header, so alpha survives only if the
    // header itself has the fourth. The 0x0F00/0xF000 format is thus opaque with a 40 or 52-byte
    // header and keeps alpha with 56 bytes or more.
    const bool maskInHeader = bmpMasksInHeader(headerSize) == 4 && f.masks[3] != 0;
    return maskInHeader && (f.compression == Compression::bitFields ||
                            (f.compression == Compression::none && f.bits == 32));
}

// What the decoder must return at (x, y) for a picture written in format f.
Pixel expectedPixel(uint32_t headerSize, const Format& f, int x, int y) {
    // Indexed pictures take their colour from the palette, whose entries carry no alpha, so the
    // header version makes no difference.
    if (f.bits <= 8) {
        const int colours = f.paletteColours ? f.paletteColours : 1 << f.bits;
        return paletteColour(int(coordinateIndex(x, y, colours)));
    }
    const Pixel p = coordinatePixel(x, y);
    const bool kept = keepsAlpha(headerSize, f);
    // These formats store whole bytes, so the colour comes back exactly. The shift binds tighter
    // than the |, so the chosen alpha lands in the top byte.
    if (f.bits == 24 || (f.bits == 32 && f.compression == Compression::none))
        return (p & 0xFFFFFF) | (kept ? alphaOf(p) : 255) << 24;
    // A 16-bit picture without compression is 5-5-5 and ignores the masks in the table.
    const uint32_t m555[3] = {0x7C00, 0x03E0, 0x001F};
    const uint32_t* masks = f.compression == Compression::none ? m555 : f.masks;
    // Narrow channels lose precision, so the expectation goes through the same rounding. Red 100
    // under 0x7C00 is stored as (100 * 31 + 127) / 255 = 12 and reads back as (12 * 255 + 15) / 31
    // = 99.
    return argb(kept ? bmpRoundTrippedChannel(alphaOf(p), f.masks[3]) : 255,
                bmpRoundTrippedChannel(redOf(p), masks[0]),
                bmpRoundTrippedChannel(greenOf(p), masks[1]),
                bmpRoundTrippedChannel(blueOf(p), masks[2]));
}

// Crosses each header size with each format and both row orders, leaving out pairs the header
// cannot express. An ASSERT stops the whole test at the first wrong pixel, and the name tells
// which combination it was.
TEST(BmpDecoder, EveryHeaderVersionDepthAndCompressionKeepsEveryPixel) {
    const uint32_t headers[] = {12, 16, 40, 52, 56, 64, 108, 124};
    const Format formats[] = {
        {1, Compression::none, {}, 0},
        {2, Compression::none, {}, 0},
        {4, Compression::none, {}, 0},
        {4, Compression::none, {}, 5},  // fewer colours than 4 bits allow
        {8, Compression::none, {}, 0},
        {8, Compression::none, {}, 20},
        {4, Compression::rle, {}, 0},
        {8, Compression::rle, {}, 0},
        {8, Compression::rle, {}, 9},
        {16, Compression::none, {}, 0},
        {16, Compression::bitFields, {0xF800, 0x07E0, 0x001F, 0}, 0},
        {16, Compression::bitFields, {0x0F00, 0x00F0, 0x000F, 0xF000}, 0},
        {16, Compression::alphaBitFields, {0x0F00, 0x00F0, 0x000F, 0xF000}, 0},
        {24, Compression::none, {}, 0},
        {32, Compression::none, {}, 0},
        {32, Compression::none, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0},
        {32, Compression::bitFields, {0xFF0000, 0xFF00, 0xFF, 0}, 0},
        {32, Compression::bitFields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0},
        {32, Compression::bitFields, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 0},
        {32, Compression::alphaBitFields, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, 0},
        {32, Compression::bitFields, {0xFFE00000, 0x1FFC00, 0x3FF, 0}, 0},  // 11-11-10
    };
    const char* extensions[] = {".bmp", ".DIB", ".rle"};
    int checked = 0;
    for (const uint32_t header : headers)
        for (const Format& f : formats)
            for (const bool topDown : {false, true}) {
                // Top-down order is marked by a negative height. The 12-byte header is written
                // with a 16-bit height and no such mark, so it is tried bottom-up only.
                if (!headerCanHold(header, f) || (topDown && header == 12)) continue;
                BmpWriteSpec spec;
                spec.headerSize = header;
                spec.bits = f.bits;
                spec.compression = f.compression;
                std::copy(std::begin(f.masks), std::end(f.masks), spec.masks);
                spec.topDown = topDown;
                spec.paletteColours = f.paletteColours;
                const int colours =
                    f.bits <= 8 ? (f.paletteColours ? f.paletteColours : 1 << f.bits) : 0;
                std::vector<uint32_t> values;
                // Values go in top row first for both row orders; the writer does the reordering,
                // so the expected pixels do not depend on topDown.
                for (int y = 0; y < spec.height; ++y)
                    for (int x = 0; x < spec.width; ++x)
                        values.push_back(f.bits <= 8 ? coordinateIndex(x, y, colours)
                                                     : coordinatePixel(x, y));
                const std::string name =
                    "header " + std::to_string(header) + ", " + std::to_string(f.bits) +
                    " bits, compression " + std::to_string(int(f.compression)) + ", masks " +
                    std::to_string(f.masks[0]) + "/" + std::to_string(f.masks[3]) +
                    (topDown ? ", top-down" : ", bottom-up");
                const auto file = writeBmp(spec, values, testPalette(colours));
                // The extension rotates with the number of finished combinations, which spreads
                // all three, one of them in upper case, over the table without tripling the work.
                const DecodedPicture picture = decoded(file, extensions[checked % 3]);
                // The size has to match before the pixel loop below, which would otherwise read
                // outside a smaller bitmap.
                ASSERT_EQ(picture.bitmap.width(), spec.width) << name;
                ASSERT_EQ(picture.bitmap.height(), spec.height) << name;
                EXPECT_EQ(picture.naturalWidth, spec.width) << name;
                EXPECT_EQ(picture.naturalHeight, spec.height) << name;
                EXPECT_EQ(picture.transparentIndex, -1) << name;
                // The written alpha values vary and are not all 0 or all 255, so a kept alpha
                // channel has to make the picture non-opaque.
                EXPECT_EQ(picture.opaque, !keepsAlpha(header, f)) << name;
                for (int y = 0; y < spec.height; ++y)
                    for (int x = 0; x < spec.width; ++x)
                        ASSERT_EQ(picture.bitmap.pixel(x, y), expectedPixel(header, f, x, y))
                            << name << " at " << x << "," << y;
                ++checked;
            }
    // Guards against a filter that skips too much: the present table gives 263 combinations.
    // Adjust the bound when removing headers or formats.
    EXPECT_GT(checked, 200);
}

// A 1 x 1 picture with bit fields whose pixel is stored as raw.
std::vector<uint8_t> onePixel(int bits, const uint32_t (&masks)[4], uint32_t raw) {
    // The 40-byte header is followed by all four masks, so the alpha mask is stated explicitly
    // too. The zero pixel passed to the writer only reserves the space that raw then overwrites.
    BmpWriteSpec spec;
    spec.width = spec.height = 1;
    spec.bits = bits;
    spec.compression = Compression::alphaBitFields;
    std::copy(std::begin(masks), std::end(masks), spec.masks);
    auto file = writeBmp(spec, {0});
    // Two bytes of the pixel offset are enough, since the headers and masks take just 70 bytes
    // here.
    const size_t at = file[10] | size_t(file[11]) << 8;
    // The low byte goes first. For 16 bits only two of the four bytes in the padded row are
    // replaced.
    for (int b = 0; b < bits / 8; ++b) file[at + size_t(b)] = uint8_t(raw >> (8 * b));
    return file;
}

TEST(BmpDecoder, MasksOfAnyWidthScaleToEightBits) {
    struct Case {
        int bits;
        uint32_t mask;  // the red mask; green and blue stay empty
        uint32_t raw;
        uint32_t red;
    };
    // Results are round-to-nearest in integers, (raw * 255 + max / 2) / max: 1 of 31 gives 270 /
    // 31 = 8, and 32 of 63 gives 8191 / 63 = 130. The full 32-bit mask needs a 64-bit product, as
    // 0xFFFFFFFF * 255 overflows 32 bits.
    const Case cases[] = {
        {16, 0x001F, 31, 255},
        {16, 0x001F, 1, 8},
        {16, 0x7C00, 16 << 10, 132},
        {16, 0x07E0, 32 << 5, 130},
        {16, 0x8000, 0x8000, 255},
        {16, 0x0003, 1, 85},
        {16, 0xFFFF, 0x8000, 128},
        {32, 0x3FF, 512, 128},
        {32, 0xFF000000, 0x7F000000, 127},
        {32, 0xFFFFFFFF, 0xFFFFFFFF, 255},
        {32, 0x00FF0000, 0x00AB0000, 0xAB},
    };
    for (const Case& c : cases) {
        // An empty colour mask has to read as 0, but an empty alpha mask as 255.
        const Pixel p = decoded(onePixel(c.bits, {c.mask, 0, 0, 0}, c.raw)).bitmap.pixel(0, 0);
        EXPECT_EQ(p, argb(255, c.red, 0, 0)) << std::hex << c.mask << " " << c.raw;
    }
}

TEST(BmpDecoder, AlphaOfZeroEverywhereMeansOpaque) {
    // The 56-byte header with 32-bit bit fields that several editors write.
    BmpWriteSpec spec;
    // With 56 bytes the header itself holds four masks, so plain bit fields can carry alpha.
    spec.headerSize = 56;
    spec.bits = 32;
    spec.compression = Compression::bitFields;
    const uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    std::copy(std::begin(masks), std::end(masks), spec.masks);
    struct Case {
        uint32_t alphaAt00, alphaElsewhere;
        bool opaque;
    };
    // The rule looks at the whole picture: a single alpha of 7 at the corner is enough to make the
    // zeros elsewhere truly transparent. Alpha of 255 everywhere also counts as opaque.
    const Case cases[] = {{0, 0, true}, {255, 255, true}, {0, 255, false}, {7, 0, false}};
    for (const Case& c : cases) {
        std::vector<uint32_t> values;
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x)
                values.push_back((coordinatePixel(x, y) & 0xFFFFFF) |
                                 (x + y == 0 ? c.alphaAt00 : c.alphaElsewhere) << 24);
        const DecodedPicture picture = decoded(writeBmp(spec, values));
        EXPECT_EQ(picture.opaque, c.opaque) << c.alphaAt00 << " " << c.alphaElsewhere;
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x) {
                const uint32_t stored = x + y == 0 ? c.alphaAt00 : c.alphaElsewhere;
                // Only when both values are 0 is the stored alpha replaced; otherwise each pixel
                // keeps its own, zeros included.
                const uint32_t alpha = c.alphaAt00 == 0 && c.alphaElsewhere == 0 ? 255 : stored;
                ASSERT_EQ(picture.bitmap.pixel(x, y),
                          (coordinatePixel(x, y) & 0xFFFFFF) | alpha << 24)
                    << x << "," << y;
            }
    }
}

// A run-length file of width x height with the given runs in place of the pixels.
std::vector<uint8_t> withRuns(int bits, int width, int height, std::vector<uint8_t> runs) {
    // The writer supplies valid headers and a full palette, then everything from the pixel offset
    // on is swapped for the given runs. The size fields keep the values of the writer's own runs.
    BmpWriteSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bits = bits;
    spec.compression = Compression::rle;
    auto file =
        writeBmp(spec, std::vector<uint32_t>(size_t(width * height), 0), testPalette(1 << bits));
    // Both offset bytes matter here: with 256 palette entries the pixels start at 14 + 40 + 1024 =
    // 1078, which is 0x0436.
    file.resize(file[10] | size_t(file[11]) << 8);
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

TEST(BmpDecoder, RunEscapesAndPixelsNoRunReaches) {
    struct Case {
        const char* what;
        int bits, width, height;
        std::vector<uint8_t> runs;
        // The runs themselves start at the bottom row, so the first bytes of runs describe the
        // last indices.
        std::vector<int> indices;  // top row first
    };
    // In the first case 3, 1 fills three bottom pixels and 0, 0 goes up a row. Then 0, 2, 2, 1
    // moves two right and one up, and the literal 4 5 6 with its pad byte ends the top row. Pixels
    // passed over keep index 0.
    const Case cases[] = {
        {"end of row, move, odd literal, end of picture",
         8,
         5,
         3,
         {3, 1, 0, 0, 0, 2, 2, 1, 0, 3, 4, 5, 6, 0, 0, 1},
         {0, 0, 4, 5, 6, /**/ 0, 0, 0, 0, 0, /**/ 1, 1, 1, 0, 0}},
        {"nibble pairs alternate, odd nibble literal",
         4,
         5,
         2,
         {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1},
         {3, 4, 5, 0, 0, /**/ 1, 2, 1, 2, 1}},
        {"runs past the right edge are dropped",
         8,
         3,
         2,
         {5, 7, 0, 4, 1, 2, 3, 4, 0, 0, 2, 9, 0, 1},
         {9, 9, 0, /**/ 7, 7, 7}},
        {"the end of the last row ends the picture", 8, 2, 1, {2, 3, 0, 0}, {3, 3}},
        {"a move below the picture ends it", 8, 2, 2, {1, 2, 0, 2, 0, 5}, {0, 0, /**/ 2, 0}},
        {"literal with a pad byte, 4 bits", 4, 4, 1, {0, 4, 0xAB, 0xCD, 0, 1}, {10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        const DecodedPicture picture = decoded(withRuns(c.bits, c.width, c.height, c.runs), ".rle");
        // Pixels that no run reaches show palette entry 0 and are not transparent.
        EXPECT_TRUE(picture.opaque) << c.what;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(picture.bitmap.pixel(x, y),
                          paletteColour(c.indices[size_t(y * c.width + x)]))
                    << c.what << " at " << x << "," << y;
    }
}

// Overwrites bytes in place without changing the length, so at plus the number of new bytes must
// fit in the file. The file is taken by value, which leaves the shared originals intact.
std::vector<uint8_t> changed(std::vector<uint8_t> file, size_t at, std::vector<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + std::ptrdiff_t(at));
    return file;
}

// bytes must not exceed the file size, or the unsigned subtraction wraps around.
std::vector<uint8_t> cut(std::vector<uint8_t> file, size_t bytes) {
    file.resize(file.size() - bytes);
    return file;
}

// The four base files are made from one spec that is changed step by step, so the order of these
// statements decides what each file contains.
TEST(BmpDecoder, DamagedFilesAreDecodeErrors) {
    BmpWriteSpec spec;
    std::vector<uint32_t> pixels;
    for (int i = 0; i < spec.width * spec.height; ++i) pixels.push_back(kOpaqueBlack | i);
    const auto rgb = writeBmp(spec, pixels);
    spec.bits = 8;
    const auto indexed = writeBmp(spec, std::vector<uint32_t>(pixels.size(), 3), testPalette(256));
    spec.compression = Compression::rle;
    const auto rle = writeBmp(spec, std::vector<uint32_t>(pixels.size(), 3), testPalette(256));
    spec.bits = 32;
    spec.compression = Compression::alphaBitFields;
    const auto fields = writeBmp(spec, pixels);
    const size_t rleOffset = rle[10] | size_t(rle[11]) << 8;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Offsets used for patching: 10 pixel offset, 14 header size, 18 width, 22 height, 28 bits per
    // pixel, 30 compression. Numbers are little-endian, so the huge size is 65536 x 65536. The two
    // last cases first shorten the runs to the exact length of the bytes then written over them,
    // leaving a literal that promises 200 bytes but has 2, and a move without its vertical part.
    const Case cases[] = {
        {"empty", {}},
        {"not a bitmap", changed(rgb, 0, {'B', 'A'})},
        {"file header only", {rgb.begin(), rgb.begin() + 14}},
        {"info header cut", {rgb.begin(), rgb.begin() + 30}},
        {"header size 8", changed(rgb, 14, {8, 0, 0, 0})},
        {"header size past the end", changed(rgb, 14, {0, 0, 0, 0x10})},
        {"last row cut", cut(rgb, 3)},
        {"rows cut", cut(rgb, 60)},
        {"zero width", changed(rgb, 18, {0, 0, 0, 0})},
        {"negative width", changed(rgb, 18, {0xF3, 0xFF, 0xFF, 0xFF})},
        {"height of INT_MIN", changed(rgb, 22, {0, 0, 0, 0x80})},
        {"huge claimed size", changed(rgb, 18, {0, 0, 1, 0, 0, 0, 1, 0})},
        {"3 bits per pixel", changed(rgb, 28, {3, 0})},
        {"JPEG compression", changed(rgb, 30, {4, 0, 0, 0})},
        {"PNG compression", changed(rgb, 30, {5, 0, 0, 0})},
        {"RLE8 at 24 bits", changed(rgb, 30, {1, 0, 0, 0})},
        {"pixel offset past the end", changed(rgb, 10, {0, 0, 0, 1})},
        {"pixel offset inside the header", changed(rgb, 10, {20, 0, 0, 0})},
        {"no room for the palette", changed(indexed, 10, {54, 0, 0, 0})},
        {"bit fields at 24 bits", changed(fields, 28, {24, 0})},
        {"masks cut", {fields.begin(), fields.begin() + 60}},
        {"runs cut before the end", cut(rle, 6)},
        {"runs cut inside a pair", {rle.begin(), rle.begin() + std::ptrdiff_t(rleOffset) + 1}},
        {"literal past the end",
         changed(cut(rle, rle.size() - rleOffset - 4), rleOffset, {0, 200, 1, 2})},
        {"move past the end", changed(cut(rle, rle.size() - rleOffset - 3), rleOffset, {0, 2, 1})},
    };
    for (const Case& c : cases) {
        DecodedPicture picture;
        // Only DecodeError passes: any other exception, such as a failed allocation for the huge
        // size, fails the case.
        EXPECT_THROW(engineRegistry().decode(".bmp", c.bytes, {}, picture), DecodeError) << c.what;
    }
}

TEST(BmpDecoder, OsTwoHuffmanCompressionIsADecodeError) {
    BmpWriteSpec spec;
    spec.headerSize = 64;
    spec.bits = 1;
    auto file =
        writeBmp(spec, std::vector<uint32_t>(size_t(spec.width * spec.height), 1), testPalette(2));
    // Shows that the unpatched file decodes, so the later failure can only come from the changed
    // compression byte.
    EXPECT_NO_THROW(decoded(file));
    file[30] = 3;  // Huffman 1D in an OS/2 2.x header
    DecodedPicture picture;
    EXPECT_THROW(engineRegistry().decode(".bmp", file, {}, picture), DecodeError);
}

std::vector<uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::string(GLIMMORA_SOURCE_DIR) + "/tests/picture/fixtures/" + name,
                     std::ios::binary);
    // ASSERT cannot be used in a function that returns a value. A file that fails to open yields
    // an empty vector, which the size check in the caller stops.
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// The 7 x 5 picture make_bmp_fixtures.sh draws.
Pixel fixturePixel(int x, int y, bool withAlpha) {
    // No channel needs wrapping: at (6, 4) alpha is 225 and the three colours are 240.
    return argb(withAlpha ? uint32_t(55 + x * 25 + y * 5) : 255, uint32_t(x * 40), uint32_t(y * 60),
                uint32_t(100 + x * 10 + y * 20));
}

TEST(BmpDecoder, FilesOfAnotherWriter) {
    struct Case {
        const char* file;
        uint32_t headerSize;
        int bits;
        bool keepsAlpha;
        int tolerance;  // the writer cuts channels narrower than 8 bits: one step
    };
    // A 5-bit step is about 8.2 and a 4-bit step 17, so the tolerances come to 9 and 18. The
    // 32-bit file with the 40-byte header counts as opaque because that header has no alpha mask.
    const Case cases[] = {
        {"os2_core_24.bmp", 12, 24, false, 0},
        {"win3_24.bmp", 40, 24, false, 0},
        {"win3_palette8.bmp", 40, 8, false, 0},
        {"win3_rle8.bmp", 40, 8, false, 0},
        {"win3_alpha32.bmp", 40, 32, false, 0},
        {"v5_24.bmp", 124, 24, false, 0},
        {"v5_alpha32.bmp", 124, 32, true, 0},
        {"v5_rgb565.bmp", 124, 16, false, 255 / 31 + 1},
        {"v5_argb4444.bmp", 124, 16, true, 255 / 15 + 1},
    };
    for (const Case& c : cases) {
        const auto file = fixture(c.file);
        // The header bytes read next go up to index 28, so a short or missing file has to stop
        // here.
        ASSERT_GT(file.size(), 30u) << c.file;
        ASSERT_EQ(uint32_t(file[14]), c.headerSize) << c.file;
        // The 12-byte header has 16-bit width and height, which puts its bit count at 14 + 10 = 24
        // instead of 14 + 14 = 28.
        ASSERT_EQ(int(file[c.headerSize == 12 ? 24 : 28]), c.bits) << c.file;
        const DecodedPicture picture = decoded(file);
        ASSERT_EQ(picture.bitmap.width(), 7) << c.file;
        ASSERT_EQ(picture.bitmap.height(), 5) << c.file;
        EXPECT_EQ(picture.opaque, !c.keepsAlpha) << c.file;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const Pixel got = picture.bitmap.pixel(x, y);
                const Pixel want = fixturePixel(x, y, c.keepsAlpha);
                const std::string at =
                    std::string(c.file) + " at " + std::to_string(x) + "," + std::to_string(y);
                ASSERT_NEAR(int(alphaOf(got)), int(alphaOf(want)), c.tolerance) << at;
                ASSERT_NEAR(int(redOf(got)), int(redOf(want)), c.tolerance) << at;
                ASSERT_NEAR(int(greenOf(got)), int(greenOf(want)), c.tolerance) << at;
                ASSERT_NEAR(int(blueOf(got)), int(blueOf(want)), c.tolerance) << at;
            }
    }
}

}  // namespace
}  // namespace glimmora::test
