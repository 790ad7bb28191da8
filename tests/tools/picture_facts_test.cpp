// The capture time and title a picture's header gives, and the reader's
// conduct on headers that lie about their lengths or end early.

#include "tools/pack/picture_facts.h"

#include <gtest/gtest.h>

#include "tests/tools/photo_metadata_fixtures.h"

namespace glimmora::test {
namespace {

using pack::PictureFacts;
using pack::readPictureFacts;

// A JPEG's first bytes: SOI, the segments, then the start of a scan.
Bytes jpegHead(const std::vector<Bytes>& segments) {
    Bytes jpeg = {0xFF, 0xD8};
    for (const Bytes& s : segments) jpeg.insert(jpeg.end(), s.begin(), s.end());
    const Bytes scan = {0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34};
    jpeg.insert(jpeg.end(), scan.begin(), scan.end());
    return jpeg;
}

const CameraExif kCamera{false, "Harbour at dusk", 6, "2021:07:14 19:02:33"};

// The TIFF structure's bytes inside a JPEG head, for patching.
constexpr size_t kTiffInJpeg = 2 + 4 + 6;

Bytes patched(Bytes bytes, size_t at, const Bytes& with) {
    for (size_t i = 0; i < with.size() && at + i < bytes.size(); ++i) bytes[at + i] = with[i];
    return bytes;
}

struct Row {
    const char* name;
    Bytes head;
    std::optional<std::string> title;
    std::optional<std::string> taken;
};

std::vector<Row> rows() {
    const Bytes camera = jpegHead({cameraExifSegment(kCamera)});
    const Bytes motorola =
        jpegHead({cameraExifSegment({true, "Pier", std::nullopt, "1999:12:31 23:59:59"})});
    // IFD0 entries start at TIFF offset 10; the description's is the first.
    const size_t description = kTiffInJpeg + 10;
    return {
        {"Exif, Intel order", camera, "Harbour at dusk", "2021:07:14 19:02:33"},
        {"Exif, Motorola order", motorola, "Pier", "1999:12:31 23:59:59"},
        {"short description inline",
         jpegHead({cameraExifSegment({false, "Sea", {}, {}})}),
         "Sea",
         {}},
        {"XMP title wins over Exif",
         jpegHead({cameraExifSegment(kCamera), xmpSegment("Caf&#xE9; &amp; Bar")}), "Café & Bar",
         "2021:07:14 19:02:33"},
        {"XMP before Exif", jpegHead({xmpSegment("Only XMP"), cameraExifSegment(kCamera)}),
         "Only XMP", "2021:07:14 19:02:33"},
        {"camera placeholder",
         jpegHead({cameraExifSegment({false, " OLYMPUS DIGITAL CAMERA  ", {}, {}})}),
         {},
         {}},
        {"blank description", jpegHead({cameraExifSegment({false, "    ", {}, {}})}), {}, {}},
        {"Latin-1 description",
         jpegHead({cameraExifSegment({false, "Pr\xE9s", {}, {}})}),
         "Prés",
         {}},
        // Bytes shaped like UTF-8 that are none (an overlong form, a lead byte
        // beyond U+10FFFF, a surrogate) are Latin-1 too.
        {"Latin-1 that looks like an overlong form",
         jpegHead({cameraExifSegment({false, "\xC0\xB9 Bay", {}, {}})}),
         "\u00C0\u00B9 Bay",
         {}},
        {"Latin-1 that looks like a code point beyond U+10FFFF",
         jpegHead({cameraExifSegment({false, "\xF5\x8D\x9B\x99", {}, {}})}),
         "\u00F5\u008D\u009B\u0099",
         {}},
        {"Latin-1 that looks like a surrogate",
         jpegHead({cameraExifSegment({false, "\xED\xA0\x80", {}, {}})}),
         "\u00ED\u00A0\u0080",
         {}},
        {"UTF-8 at the edges of its range",
         jpegHead({cameraExifSegment({false, "\xC2\x80\xED\x9F\xBF\xF4\x8F\xBF\xBF", {}, {}})}),
         "\u0080\uD7FF\U0010FFFF",
         {}},
        {"clock never set",
         jpegHead({cameraExifSegment({false, {}, {}, "0000:00:00 00:00:00"})}),
         {},
         {}},
        {"date of spaces",
         jpegHead({cameraExifSegment({false, {}, {}, "    :  :     :  :  "})}),
         {},
         {}},
        {"XMP without its end",
         jpegHead({segment(0xE1, textBytes(std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                                           "<dc:title><rdf:Alt><rdf:li>Cut"))}),
         {},
         {}},
        {"IFD0 outside the segment", patched(camera, kTiffInJpeg + 4, {0xF0, 0xFF, 0, 0}), {}, {}},
        // The entries that lie within the bytes are read; the search stops at the end.
        {"entry count beyond the end", patched(camera, kTiffInJpeg + 8, {0xFF, 0xFF}),
         "Harbour at dusk", "2021:07:14 19:02:33"},
        {"entry count beyond the end, tag absent",
         patched(jpegHead({cameraExifSegment({false, {}, 3, {}})}), kTiffInJpeg + 8, {0xFF, 0xFF}),
         {},
         {}},
        {"description offset beyond the end",
         patched(camera, description + 8, {0xFF, 0xFF, 0xFF, 0x7F}),
         {},
         "2021:07:14 19:02:33"},
        {"description count of 4 GiB",
         patched(camera, description + 4, {0xFF, 0xFF, 0xFF, 0xFF}),
         {},
         "2021:07:14 19:02:33"},
        {"Exif IFD pointing at IFD0",
         patched(camera, kTiffInJpeg + 10 + 2 * 12 + 8, {8, 0, 0, 0}),
         "Harbour at dusk",
         {}},
        {"Exif IFD pointer of 4 GiB",
         patched(camera, kTiffInJpeg + 10 + 2 * 12 + 8, {0xFF, 0xFF, 0xFF, 0xFF}),
         "Harbour at dusk",
         {}},
        {"segment length 1", patched(camera, 4, {0, 1}), {}, {}},
        {"segment length past the end", patched(camera, 4, {0xFF, 0xFF}), {}, {}},
        {"no TIFF mark", patched(camera, kTiffInJpeg, {'X', 'X'}), {}, {}},
        {"PNG eXIf", pngWithChunks(tinyPng(), {pngChunk("eXIf", cameraTiff(kCamera))}),
         "Harbour at dusk", "2021:07:14 19:02:33"},
        {"PNG XMP",
         pngWithChunks(tinyPng(), {itxtChunk("XML:com.adobe.xmp", xmpPacket("Dunes"))}),
         "Dunes",
         {}},
        {"PNG tEXt Title",
         pngWithChunks(tinyPng(), {pngChunk("tEXt", textBytes(std::string("Title\0Gr\xFCn", 10)))}),
         "Grün",
         {}},
        {"PNG chunk of 4 GiB",
         patched(pngWithChunks(tinyPng(), {pngChunk("eXIf", cameraTiff(kCamera))}), 33,
                 {0xFF, 0xFF, 0xFF, 0xFF}),
         {},
         {}},
        {"TIFF file", cameraTiff(kCamera), "Harbour at dusk", "2021:07:14 19:02:33"},
        {"nothing", {}, {}, {}},
        {"text", textBytes("just some words"), {}, {}},
    };
}

TEST(PictureFacts, TableOfHeaders) {
    for (const Row& row : rows()) {
        // An exactly sized copy: a read past its end is a fault the sanitizer sees.
        const Bytes head(row.head.begin(), row.head.end());
        const PictureFacts facts = readPictureFacts(head);
        EXPECT_EQ(facts.title, row.title) << row.name;
        EXPECT_EQ(facts.captureTime, row.taken) << row.name;
    }
}

// A header cut anywhere gives part of what the whole one gives, never a
// piece of a title or date, and is never read beyond its end.
TEST(PictureFacts, EveryCutOfEveryHeader) {
    for (const Row& row : rows()) {
        const PictureFacts whole = readPictureFacts(row.head);
        for (size_t size = 0; size < row.head.size(); ++size) {
            const Bytes cut(row.head.begin(), row.head.begin() + long(size));
            const PictureFacts facts = readPictureFacts(cut);
            // A cut may lose the XMP title and leave the Exif one: a whole title
            // either way, never a piece of one.
            if (facts.title && facts.title != whole.title) {
                EXPECT_EQ(facts.title, kCamera.description) << row.name << " cut at " << size;
            }
            if (facts.captureTime) {
                EXPECT_EQ(facts.captureTime, whole.captureTime) << row.name << " cut at " << size;
            }
        }
    }
}

// Every single byte of a header set to each of a few telling values: the
// reader ends, within the bytes, whatever the structure then claims.
TEST(PictureFacts, EveryByteSpoiled) {
    for (const Row& row : rows())
        for (size_t at = 0; at < row.head.size(); ++at)
            for (uint8_t value : {uint8_t(0x00), uint8_t(0x01), uint8_t(0x7F), uint8_t(0xFF)}) {
                const Bytes spoiled = patched(row.head, at, {value});
                const PictureFacts facts = readPictureFacts(spoiled);
                if (facts.title) {
                    EXPECT_FALSE(facts.title->empty()) << row.name;
                }
            }
}

}  // namespace
}  // namespace glimmora::test
