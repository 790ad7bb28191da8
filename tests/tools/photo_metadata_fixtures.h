#pragma once
// Photo metadata written by the tests, as cameras and photo managers write it:
// an Exif segment with a title, an orientation and a capture time, an XMP
// packet with dc:title, and PNG chunks carrying either.

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <string>

#include "tests/tools/jpeg_fixtures.h"

namespace glimmora::test {

struct CameraExif {
    bool bigEndian = false;
    std::optional<std::string> description;  // IFD0 ImageDescription
    std::optional<int> orientation;          // IFD0 Orientation
    std::optional<std::string> taken;        // Exif IFD DateTimeOriginal
};

// The TIFF structure: IFD0 (description, orientation, Exif IFD pointer), the
// Exif IFD, then the values too long for an entry.
inline Bytes cameraTiff(const CameraExif& exif) {
    const uint32_t ifd0Count = uint32_t(bool(exif.description)) + uint32_t(bool(exif.orientation)) +
                               uint32_t(bool(exif.taken));
    const uint32_t exifIfd = 8 + 2 + 12 * ifd0Count + 4;
    const uint32_t dataStart = exifIfd + (exif.taken ? 2 + 12 + 4 : 0);
    TiffWriter tiff{exif.bigEndian, {}};
    tiff.bytes = exif.bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    tiff.u16(42);
    tiff.u32(8);
    tiff.u16(ifd0Count);
    Bytes data;
    auto ascii = [&](TiffWriter& into, uint16_t tag, const std::string& text) {
        Bytes value(text.begin(), text.end());
        value.push_back(0);
        if (value.size() <= 4) {
            into.entry(tag, 2, uint32_t(value.size()), value);
            return;
        }
        TiffWriter offset{exif.bigEndian, {}};
        offset.u32(dataStart + uint32_t(data.size()));
        into.entry(tag, 2, uint32_t(value.size()), offset.bytes);
        data.insert(data.end(), value.begin(), value.end());
    };
    if (exif.description) ascii(tiff, 0x010E, *exif.description);
    if (exif.orientation) {
        TiffWriter value{exif.bigEndian, {}};
        value.u16(uint32_t(*exif.orientation));
        tiff.entry(0x0112, 3, 1, value.bytes);
    }
    if (exif.taken) {
        TiffWriter value{exif.bigEndian, {}};
        value.u32(exifIfd);
        tiff.entry(0x8769, 4, 1, value.bytes);
    }
    tiff.u32(0);
    if (exif.taken) {
        tiff.u16(1);
        ascii(tiff, 0x9003, *exif.taken);
        tiff.u32(0);
    }
    tiff.bytes.insert(tiff.bytes.end(), data.begin(), data.end());
    return tiff.bytes;
}

inline Bytes cameraExifSegment(const CameraExif& exif) {
    Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
    const Bytes tiff = cameraTiff(exif);
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    return segment(0xE1, payload);
}

// An XMP packet as photo managers write a title.
inline std::string xmpPacket(const std::string& titleXml) {
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
           "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description xmlns:dc='http://purl.org/dc/elements/1.1/'>"
           "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" +
           titleXml +
           "</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>"
           "<?xpacket end='w'?>";
}

inline Bytes xmpSegment(const std::string& titleXml) {
    const std::string signature("http://ns.adobe.com/xap/1.0/\0", 29);
    const std::string packet = signature + xmpPacket(titleXml);
    return segment(0xE1, Bytes(packet.begin(), packet.end()));
}

// A PNG chunk with its length and CRC.
inline Bytes pngChunk(const std::string& type, const Bytes& data) {
    Bytes chunk(8 + data.size());
    for (int i = 0; i < 4; ++i) chunk[size_t(i)] = uint8_t(data.size() >> (24 - 8 * i));
    std::copy_n(type.begin(), std::min<size_t>(type.size(), 4), chunk.begin() + 4);
    std::copy(data.begin(), data.end(), chunk.begin() + 8);
    const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, uInt(4 + data.size()));
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(crc >> shift));
    return chunk;
}

// The PNG with the chunks inserted after its IHDR chunk.
inline Bytes pngWithChunks(const Bytes& png, const std::vector<Bytes>& chunks) {
    constexpr size_t kAfterIhdr = 8 + 12 + 13;
    Bytes out(png.begin(), png.begin() + long(kAfterIhdr));
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    out.insert(out.end(), png.begin() + long(kAfterIhdr), png.end());
    return out;
}

inline Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// An uncompressed iTXt chunk: keyword, flags, no language, no translation.
inline Bytes itxtChunk(const std::string& keyword, const std::string& text) {
    return pngChunk("iTXt", textBytes(keyword + std::string("\0\0\0\0\0", 5) + text));
}

// A 1x1 PNG without metadata.
inline Bytes tinyPng() {
    const Bytes ihdr = {0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0};
    Bytes raw = {0, 200, 100, 50};
    Bytes compressed(compressBound(uLong(raw.size())));
    uLongf size = uLongf(compressed.size());
    compress(compressed.data(), &size, raw.data(), uLong(raw.size()));
    compressed.resize(size);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& c :
         {pngChunk("IHDR", ihdr), pngChunk("IDAT", compressed), pngChunk("IEND", {})})
        png.insert(png.end(), c.begin(), c.end());
    return png;
}

}  // namespace glimmora::test
