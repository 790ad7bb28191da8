// Reading and rewriting the EXIF orientation of JPEG bytes, including Exif
// segments that are damaged or point outside themselves.

#include "tools/pack/exif_orientation.h"

#include <gtest/gtest.h>

#include "tests/tools/jpeg_fixtures.h"

namespace glimmora::test {
namespace {

using pack::exifOrientation;
using pack::findExifOrientation;

// Each test takes a small plain JPEG, splices hand-built segments in after its SOI marker and asks
// what orientation the parser finds. findExifOrientation yields the raw tag with its byte order,
// or nothing, while exifOrientation reduces the same bytes to a usable value and falls back to 1.
// The tests start from well-formed tags, then go on to missing, out-of-range, damaged and
// truncated ones. Damage is done at fixed byte offsets, so it depends on the exact layout that
// exifPayload writes.
const Bytes& plainJpeg() {
    // Encoded on the first call and shared from then on; tests copy it before changing bytes.
    static const Bytes jpeg = encodeJpeg(storedCodedPicture(1, 16, 8), TJSAMP_444);
    return jpeg;
}

TEST(ExifOrientation, ReadsAndRewritesEveryValueInBothByteOrders) {
    for (const bool bigEndian : {false, true})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << orientation << " big-endian " << bigEndian);
            Bytes jpeg = withSegments(plainJpeg(), {exifSegment(orientation, bigEndian)});
            const auto tag = findExifOrientation(jpeg);
            // Stops here when no tag was found, since the lines below dereference it.
            ASSERT_TRUE(tag);
            EXPECT_EQ(tag->value, orientation);
            EXPECT_EQ(tag->bigEndian, bigEndian);
            EXPECT_EQ(exifOrientation(jpeg), orientation);
            // Rewriting gives exactly the file that was made with orientation 1.
            pack::setExifOrientation(jpeg, *tag, 1);
            // Comparing whole files shows that the rewrite touched nothing but the value, and kept
            // the byte order.
            EXPECT_EQ(jpeg, withSegments(plainJpeg(), {exifSegment(1, bigEndian)}));
        }
}

TEST(ExifOrientation, FollowsOtherSegmentsAndFillBytes) {
    const Bytes comment = segment(0xFE, {'h', 'e', 'l', 'l', 'o'});
    // Has the same APP1 marker as an Exif segment, so the reader has to look at the payload's
    // signature as well as the marker.
    const Bytes xmp = segment(0xE1, {'h', 't', 't', 'p', ':', '/', '/', 0});
    // The two loose 0xFF bytes are fill, which JPEG allows before a marker; the Exif segment then
    // starts FF FF FF E1.
    Bytes jpeg = withSegments(plainJpeg(), {comment, xmp, {0xFF, 0xFF}, exifSegment(6, true)});
    EXPECT_EQ(exifOrientation(jpeg), 6);
    // The first Exif segment is the one that counts.
    jpeg = withSegments(plainJpeg(), {exifSegment(3, false), exifSegment(6, true)});
    EXPECT_EQ(exifOrientation(jpeg), 3);
}

TEST(ExifOrientation, PicturesWithoutATagAreUpright) {
    Bytes noTag = exifPayload(6, false);
    // 6 bytes of signature, 8 of TIFF header, 2 of entry count and the 12-byte description entry
    // put the orientation entry at 28. Little-endian stores the tag's low byte first, so this one
    // byte turns 0x0112 into 0x0113.
    noTag[6 + 8 + 2 + 12] = 0x13;  // the orientation entry's tag becomes 0x0113
    Bytes longType = exifPayload(6, false);
    longType[6 + 8 + 2 + 12 + 2] = 4;  // LONG instead of SHORT
    Bytes noCount = exifPayload(6, true);
    // The count fills bytes 4 to 7 of the entry; in big-endian its low byte, the one holding 1, is
    // the last.
    noCount[6 + 8 + 2 + 12 + 7] = 0;  // count 0
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"no Exif segment", plainJpeg()},
        {"no orientation entry", withSegments(plainJpeg(), {segment(0xE1, noTag)})},
        {"orientation of type LONG", withSegments(plainJpeg(), {segment(0xE1, longType)})},
        {"orientation with count 0", withSegments(plainJpeg(), {segment(0xE1, noCount)})},
        {"Exif segment after the scan",
         [] {
             Bytes jpeg = plainJpeg();
             const Bytes exif = exifSegment(6, false);
             // Goes in just before the two EOI bytes, behind the scan data, where a reader of
             // header segments does not look.
             jpeg.insert(jpeg.end() - 2, exif.begin(), exif.end());
             return jpeg;
         }()},
        {"not a JPEG", exifSegment(6, false)},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(findExifOrientation(c.bytes)) << c.what;
        EXPECT_EQ(exifOrientation(c.bytes), 1) << c.what;
    }
    // A well-formed tag with a value outside 1..8 is still found and reported raw, so it could be
    // rewritten, but it counts as upright.
    for (const int outside : {0, 9, 0xFFFF}) {
        const Bytes jpeg = withSegments(plainJpeg(), {exifSegment(outside, true)});
        ASSERT_TRUE(findExifOrientation(jpeg));
        EXPECT_EQ(findExifOrientation(jpeg)->value, outside);
        EXPECT_EQ(exifOrientation(jpeg), 1) << outside;
    }
}

// Offsets into the TIFF payload (after "Exif\0\0") of exifPayload's fields.
constexpr size_t kTiff = 6, kIfdOffset = kTiff + 4, kEntryCount = kTiff + 8;

TEST(ExifOrientation, DamagedSegmentsAreIgnored) {
    // Changes the payload before segment() wraps it, so the segment's length matches even a
    // shortened payload and the fault lies inside the TIFF data alone.
    const auto damaged = [](bool bigEndian, auto change) {
        Bytes payload = exifPayload(6, bigEndian);
        change(payload);
        return withSegments(plainJpeg(), {segment(0xE1, payload)});
    };
    for (const bool bigEndian : {false, true}) {
        // Positions of the least and most significant bytes within a 32-bit field. The IFD0 offset
        // is 8, so setting its low byte to 0xF0 gives 240, past the 38 bytes of TIFF data, and
        // setting its high byte gives 0xFF000008.
        const size_t low = bigEndian ? 3 : 0, high = bigEndian ? 0 : 3;
        const size_t countLow = bigEndian ? 1 : 0;
        const struct {
            const char* what;
            Bytes bytes;
        } cases[] = {
            {"IFD0 past the segment",
             damaged(bigEndian, [&](Bytes& p) { p[kIfdOffset + low] = 0xF0; })},
            {"IFD0 offset near 2^32",
             damaged(bigEndian, [&](Bytes& p) { p[kIfdOffset + high] = 0xFF; })},
            {"IFD0 inside the header",
             damaged(bigEndian, [&](Bytes& p) { p[kIfdOffset + low] = 4; })},
            {"more entries than the segment holds", damaged(bigEndian,
                                                            [&](Bytes& p) {
                                                                // Both bytes at 0xFF claim 65535 entries where two
                                                                // exist.
                                                                p[kEntryCount + countLow] = 0xFF;
                                                                p[kEntryCount + 1 - countLow] =
                                                                    0xFF;
                                                                // Spoils the orientation tag too; otherwise the
                                                                // search could succeed at the second entry before
                                                                // reaching the end of the segment.
                                                                p[6 + 8 + 2 + 12] = 0x13;
                                                            })},
            {"entries cut short", damaged(bigEndian, [&](Bytes& p) { p.resize(6 + 8 + 2 + 20); })},
            {"TIFF header cut short", damaged(bigEndian, [&](Bytes& p) { p.resize(kTiff + 5); })},
            {"wrong TIFF magic", damaged(bigEndian, [&](Bytes& p) { p[kTiff + 2] ^= 1; })},
            {"unknown byte order", damaged(bigEndian, [&](Bytes& p) { p[kTiff] = 'X'; })},
        };
        for (const auto& c : cases) {
            EXPECT_FALSE(findExifOrientation(c.bytes)) << c.what << " big-endian " << bigEndian;
            EXPECT_EQ(exifOrientation(c.bytes), 1) << c.what;
        }
    }
}

TEST(ExifOrientation, TruncatedFilesAndBadLengthsAreIgnored) {
    const Bytes segmentBytes = exifSegment(6, true);
    const Bytes jpeg = withSegments(plainJpeg(), {segmentBytes});
    // Every cut before the end of the Exif segment leaves a segment running past the end.
    for (size_t size = 0; size < 2 + segmentBytes.size(); ++size) {
        const Bytes cut(jpeg.begin(), jpeg.begin() + long(size));
        EXPECT_FALSE(findExifOrientation(cut)) << size;
    }
    // The length counts its own two bytes, so 0 and 1 are impossible, and 0xFFFF reaches far past
    // the end of this small picture.
    for (const uint16_t length : {0, 1, 0xFFFF}) {
        Bytes bad = jpeg;
        // Bytes 2 and 3 are the FF E1 marker, which puts the big-endian length at 4 and 5.
        bad[4] = uint8_t(length >> 8);
        bad[5] = uint8_t(length & 0xFF);
        EXPECT_FALSE(findExifOrientation(bad)) << length;
    }
    Bytes noMarker = jpeg;
    noMarker[2] = 0x00;  // garbage where a marker belongs
    EXPECT_FALSE(findExifOrientation(noMarker));
}

}  // namespace
}  // namespace glimmora::test
