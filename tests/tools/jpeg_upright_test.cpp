// Turning JPEGs upright by their EXIF orientation: the blocks land where the
// upright picture has them, the image data is what jpegtran's lossless
// transforms make, other markers stay, and damaged pictures are left alone.

#include "tools/pack/jpeg_upright.h"

#include <gtest/gtest.h>

#include "picture/jpeg_decoder.h"
#include "tests/support/run_command.h"
#include "tests/tools/jpeg_fixtures.h"
#include "tools/pack/exif_orientation.h"

namespace glimmora::test {
namespace {

using pack::turnUpright;
using pack::UprightOutcome;

// Both sides are multiples of 16, so the picture and its 16x32 form divide into whole blocks even
// at 4:2:0, and each orientation can be turned without loss. The 4x2 code blocks keep blockCode
// within a byte: red reaches 30 + 60 * 3 = 210, while a fifth column would give 270 and wrap.
constexpr int kUprightWidth = 32, kUprightHeight = 16;

const Bytes kComment = segment(0xFE, {'c', 'o', 'd', 'e', 'd'});

// The pixel order and the Exif tag must come from the same orientation, or turning the picture by
// its tag would not give the upright code.
Bytes cameraJpeg(int orientation, bool bigEndian, int subsampling = TJSAMP_444) {
    return withSegments(
        encodeJpeg(storedCodedPicture(orientation, kUprightWidth, kUprightHeight), subsampling),
        {exifSegment(orientation, bigEndian), kComment});
}

// The jpegtran options that show a picture with this orientation upright.
std::string jpegtranTurn(int orientation) {
    // Orientations 6 and 8 are each other's inverse and give the same dimensions, so swapping them
    // would show in the blocks alone. For 6, uprightPosition sends stored (0, 0) to (31, 0), the
    // top right corner, just as a clockwise quarter turn does.
    switch (orientation) {
        case 2:
            return "-flip horizontal";
        case 3:
            return "-rotate 180";
        case 4:
            return "-flip vertical";
        case 5:
            return "-transpose";
        case 6:
            return "-rotate 90";
        case 7:
            return "-transverse";
        case 8:
            return "-rotate 270";
        default:
            return "";
    }
}

// jpegtran's output for the JPEG with these options; empty when jpegtran refuses.
Bytes jpegtran(const Bytes& jpeg, const std::string& options) {
    TempDir dir;
    writeBytes(dir.file("in.jpg"), jpeg);
    const auto result = runCommand("jpegtran " + options + " -outfile " + dir.file("out.jpg") +
                                   " " + dir.file("in.jpg"));
    // The output is read before dir is destroyed. An empty result lets callers use a refusal as an
    // answer, as the trimming test does with -perfect.
    return result.status == 0 ? readBytes(dir.file("out.jpg")) : Bytes{};
}

bool contains(const std::vector<Bytes>& segments, const Bytes& wanted) {
    return std::find(segments.begin(), segments.end(), wanted) != segments.end();
}

TEST(JpegUpright, EveryOrientationLandsEveryBlockUpright) {
    for (const bool bigEndian : {false, true})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << orientation << " big-endian " << bigEndian);
            const Bytes stored = cameraJpeg(orientation, bigEndian);
            const RgbPicture asStored = decodeJpeg(stored);
            ASSERT_EQ(asStored.width, swapsSides(orientation) ? kUprightHeight : kUprightWidth);
            // Checks the fixture itself: a picture stored turned must fail the upright check,
            // otherwise the same check after turnUpright would prove nothing.
            EXPECT_EQ(bool(isUprightCode(asStored)), orientation == 1);

            const pack::UprightJpeg upright = turnUpright(stored);
            EXPECT_EQ(upright.orientation, orientation);
            if (orientation == 1) {
                EXPECT_EQ(upright.outcome, UprightOutcome::AsStored);
                EXPECT_TRUE(upright.bytes.empty());
                continue;
            }
            ASSERT_EQ(upright.outcome, UprightOutcome::Turned) << upright.error;
            EXPECT_EQ(upright.width, kUprightWidth);
            EXPECT_EQ(upright.height, kUprightHeight);
            const RgbPicture shown = decodeJpeg(upright.bytes);
            // isUprightCode loops over the picture's own size and would pass an empty one, so the
            // decoded dimensions are settled first.
            ASSERT_EQ(shown.width, kUprightWidth);
            ASSERT_EQ(shown.height, kUprightHeight);
            EXPECT_TRUE(isUprightCode(shown));

            // The Exif segment is copied with orientation 1, and so is the comment.
            const std::vector<Bytes> segments = headerSegments(upright.bytes);
            // The segment must match byte for byte in its original byte order, so nothing but the
            // orientation value may change.
            EXPECT_TRUE(contains(segments, exifSegment(1, bigEndian)));
            EXPECT_TRUE(contains(segments, kComment));
            EXPECT_EQ(pack::exifOrientation(upright.bytes), 1);
        }
}

TEST(JpegUpright, ImageDataIsJpegtransLosslessTransform) {
    for (const int subsampling : {TJSAMP_444, TJSAMP_422, TJSAMP_420})
        for (int orientation = 2; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << orientation << " subsampling " << subsampling);
            const Bytes stored = cameraJpeg(orientation, orientation % 2 == 0, subsampling);
            const Bytes reference = jpegtran(stored, "-perfect " + jpegtranTurn(orientation));
            ASSERT_FALSE(reference.empty());
            const pack::UprightJpeg upright = turnUpright(stored);
            ASSERT_EQ(upright.outcome, UprightOutcome::Turned) << upright.error;
            const Bytes scan = scanData(upright.bytes);
            // Equal scan bytes mean the same coefficients, coded the same way. Header segments are
            // left out, since the two programs may copy different ones.
            EXPECT_EQ(scan, scanData(reference));
            // The comparison covers the scan: from its SOS marker to EOI, and turned.
            ASSERT_GE(scan.size(), 4u);
            EXPECT_EQ(scan[0], 0xFF);
            EXPECT_EQ(scan[1], 0xDA);
            EXPECT_EQ(scan[scan.size() - 1], 0xD9);
            EXPECT_NE(scan, scanData(stored));
        }
}

// 40x24 in 4:2:0 (16x16 blocks): partial blocks at the right and bottom edges.
TEST(JpegUpright, PartialEdgeBlocksAreTrimmedLikeJpegtranTrim) {
    // The pixels are encoded once and each round merely claims another orientation; the block code
    // plays no part because the result is compared with jpegtran. Neither side is a multiple of
    // 16: 40 = 2 * 16 + 8 and 24 = 16 + 8.
    const Bytes picture = encodeJpeg(storedCodedPicture(1, 40, 24), TJSAMP_420);
    int trimmed = 0;
    for (int orientation = 2; orientation <= 8; ++orientation) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        const Bytes stored = withSegments(picture, {exifSegment(orientation, false)});
        // jpegtran decides which outcome is due. A transpose can keep partial blocks at the right
        // and bottom, but a horizontal flip would move them to the left edge, where JPEG cannot
        // hold them, so -trim cuts the width from 40 to 32.
        const bool perfect = !jpegtran(stored, "-perfect " + jpegtranTurn(orientation)).empty();
        const Bytes reference = jpegtran(stored, "-trim " + jpegtranTurn(orientation));
        ASSERT_FALSE(reference.empty());
        const RgbPicture expected = decodeJpeg(reference);

        const pack::UprightJpeg upright = turnUpright(stored);
        EXPECT_EQ(upright.outcome, perfect ? UprightOutcome::Turned : UprightOutcome::Trimmed)
            << upright.error;
        EXPECT_EQ(scanData(upright.bytes), scanData(reference));
        EXPECT_EQ(upright.width, expected.width);
        EXPECT_EQ(upright.height, expected.height);
        // The stored size is that of the input: not swapped for orientations 5 to 8 and not
        // reduced by trimming.
        EXPECT_EQ(upright.storedWidth, 40);
        EXPECT_EQ(upright.storedHeight, 24);
        EXPECT_EQ(pack::exifOrientation(upright.bytes), 1);
        trimmed += !perfect;
    }
    // Without at least one trimmed case, the loop would have tested just the lossless path.
    EXPECT_GT(trimmed, 0);
}

TEST(JpegUpright, DamagedPicturesAreLeftAsStored) {
    const Bytes whole = cameraJpeg(6, false);
    const Bytes exif = exifSegment(6, false);
    Bytes headerOnly = {0xFF, 0xD8};
    headerOnly.insert(headerOnly.end(), exif.begin(), exif.end());
    Bytes scrambledScan = whole;
    const size_t scan = whole.size() - scanData(whole).size();
    // The offset of 20 clears the SOS segment (14 bytes for three components), so the scan header
    // stays readable. Every third byte becomes 0xFF, which a decoder takes for the start of a
    // marker, and the loop's bound leaves the closing EOI intact.
    for (size_t i = scan + 20; i + 2 < scrambledScan.size(); i += 3) scrambledScan[i] = 0xFF;
    // The frame header claiming 65496 x 65497 pixels: the transform would read
    // coefficients for every block of them.
    Bytes hugeFrame = whole;
    const Bytes startOfFrame = {0xFF, 0xC0};
    const auto frame =
        std::search(hugeFrame.begin(), hugeFrame.end(), startOfFrame.begin(), startOfFrame.end());
    ASSERT_NE(frame, hugeFrame.end());
    // In a frame header the height follows the marker (2 bytes), length (2) and precision (1),
    // hence + 5, and the width comes next. 0xFFD8 is 65496 and 0xFFD9 is 65497, so the error
    // expected below, which puts the width first, reads 65497x65496.
    std::copy_n(Bytes{0xFF, 0xD8, 0xFF, 0xD9}.begin(), 4, frame + 5);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"cut in the scan", Bytes(whole.begin(), whole.end() - long(scanData(whole).size() / 2))},
        {"no frame header", headerOnly},
        {"scan data overwritten", scrambledScan},
        {"size beyond what a picture may have", hugeFrame},
    };
    for (const auto& c : cases) {
        const pack::UprightJpeg upright = turnUpright(c.bytes);
        // Each failure must explain itself and hand back no bytes, so a half-turned picture cannot
        // be taken for a result.
        EXPECT_EQ(upright.outcome, UprightOutcome::Failed) << c.what;
        EXPECT_FALSE(upright.error.empty()) << c.what;
        EXPECT_TRUE(upright.bytes.empty()) << c.what;
    }
    // Refused for its size before the transform allocates for it, not for the
    // data that ends early.
    EXPECT_NE(turnUpright(hugeFrame).error.find("claims 65497x65496"), std::string::npos);
}

TEST(JpegUpright, JpegExtensionsInAnyCase) {
    // The dot is part of the extension and the whole text must match, so "jpg" and ".jpgx" are
    // refused below.
    for (const char* jpeg : {".jpg", ".JPG", ".jpeg", ".Jpe", ".JFIF"})
        EXPECT_TRUE(isJpegExtension(jpeg)) << jpeg;
    for (const char* other : {".png", ".jp", ".jpgx", "jpg", ""})
        EXPECT_FALSE(isJpegExtension(other)) << other;
}

}  // namespace
}  // namespace glimmora::test
