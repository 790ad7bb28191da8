#pragma once
// JPEG pictures for the orientation tests, made by the tests: pictures whose 8x8
// blocks are coloured by their own (x, y) position, stored as a camera with a
// given EXIF orientation would store them, and Exif segments built by hand.

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace glimmora::test {

using Bytes = std::vector<uint8_t>;

struct RgbPicture {
    int width = 0, height = 0;
    Bytes rgb;  // 3 bytes per pixel, rows top to bottom
    const uint8_t* at(int x, int y) const {
        return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    }
};

constexpr int kCodeBlock = 8;

// The colour of the upright block (bx, by); far enough apart that JPEG's loss
// cannot turn one into another.
inline std::array<int, 3> blockCode(int bx, int by) {
    return {30 + 60 * bx, 40 + 160 * by, 90 + 40 * ((bx + by) % 2)};
}

struct Point {
    int x, y;
};

// Where the stored pixel (x, y) of a picture with this EXIF orientation appears
// when the picture is shown upright (uprightWidth x uprightHeight). By the EXIF
// definition: which visual side the stored row 0 and column 0 are on.
inline Point uprightPosition(int orientation, int x, int y, int uprightWidth, int uprightHeight) {
    const int right = uprightWidth - 1, bottom = uprightHeight - 1;
    switch (orientation) {
        case 2:
            return {right - x, y};  // row 0 top, column 0 right
        case 3:
            return {right - x, bottom - y};  // row 0 bottom, column 0 right
        case 4:
            return {x, bottom - y};  // row 0 bottom, column 0 left
        case 5:
            return {y, x};  // row 0 left, column 0 top
        case 6:
            return {right - y, x};  // row 0 right, column 0 top
        case 7:
            return {right - y, bottom - x};  // row 0 right, column 0 bottom
        case 8:
            return {y, bottom - x};  // row 0 left, column 0 bottom
        default:
            return {x, y};
    }
}

inline bool swapsSides(int orientation) {
    return orientation >= 5;
}

// The block-coded upright picture as a camera with this orientation stores it.
inline RgbPicture storedCodedPicture(int orientation, int uprightWidth, int uprightHeight) {
    RgbPicture picture;
    picture.width = swapsSides(orientation) ? uprightHeight : uprightWidth;
    picture.height = swapsSides(orientation) ? uprightWidth : uprightHeight;
    picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Point p = uprightPosition(orientation, x, y, uprightWidth, uprightHeight);
            const auto code = blockCode(p.x / kCodeBlock, p.y / kCodeBlock);
            uint8_t* pixel = &picture.rgb[(size_t(y) * size_t(picture.width) + size_t(x)) * 3];
            for (int c = 0; c < 3; ++c) pixel[c] = uint8_t(code[size_t(c)]);
        }
    return picture;
}

// Every pixel of an upright picture within tolerance of its block's code.
inline ::testing::AssertionResult isUprightCode(const RgbPicture& picture) {
    constexpr int kTolerance = 12;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const auto code = blockCode(x / kCodeBlock, y / kCodeBlock);
            for (int c = 0; c < 3; ++c)
                if (std::abs(picture.at(x, y)[c] - code[size_t(c)]) > kTolerance)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") channel " << c << " is "
                           << int(picture.at(x, y)[c]) << ", block code " << code[size_t(c)];
        }
    return ::testing::AssertionSuccess();
}

inline Bytes encodeJpeg(const RgbPicture& picture, int subsampling, int quality = 95) {
    tjhandle handle = tjInitCompress();
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int status = tjCompress2(handle, picture.rgb.data(), picture.width, 0, picture.height,
                                   TJPF_RGB, &buffer, &size, subsampling, quality, 0);
    Bytes jpeg;
    if (status == 0) jpeg.assign(buffer, buffer + size);
    tjFree(buffer);
    tjDestroy(handle);
    return jpeg;
}

// The decoded picture; width 0 when the bytes do not decode.
inline RgbPicture decodeJpeg(const Bytes& jpeg) {
    RgbPicture picture;
    tjhandle handle = tjInitDecompress();
    int subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &picture.width, &picture.height,
                            &subsampling, &colourspace) == 0) {
        picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
        if (tjDecompress2(handle, jpeg.data(), jpeg.size(), picture.rgb.data(), picture.width, 0,
                          picture.height, TJPF_RGB, 0) != 0)
            picture = {};
    }
    tjDestroy(handle);
    return picture;
}

// A marker segment: 0xFF, the marker, the 16-bit length and the payload.
inline Bytes segment(uint8_t marker, const Bytes& payload) {
    const size_t length = payload.size() + 2;
    Bytes bytes(4 + payload.size());
    bytes[0] = 0xFF;
    bytes[1] = marker;
    bytes[2] = uint8_t(length >> 8);
    bytes[3] = uint8_t(length & 0xFF);
    std::copy(payload.begin(), payload.end(), bytes.begin() + 4);
    return bytes;
}

// A TIFF structure in either byte order, written field by field.
struct TiffWriter {
    bool bigEndian;
    Bytes bytes;
    void u16(uint32_t v) {
        const uint8_t hi = uint8_t(v >> 8), lo = uint8_t(v);
        bytes.push_back(bigEndian ? hi : lo);
        bytes.push_back(bigEndian ? lo : hi);
    }
    void u32(uint32_t v) {
        u16(bigEndian ? v >> 16 : v & 0xFFFF);
        u16(bigEndian ? v & 0xFFFF : v >> 16);
    }
    void entry(uint16_t tag, uint16_t type, uint32_t count, const Bytes& value) {
        u16(tag), u16(type), u32(count);
        Bytes field = value;
        field.resize(4, 0);
        bytes.insert(bytes.end(), field.begin(), field.end());
    }
};

// The payload of an APP1 Exif segment whose IFD0 holds an image description and
// then the orientation (a SHORT in the first two bytes of its value field).
inline Bytes exifPayload(int orientation, bool bigEndian) {
    TiffWriter tiff{bigEndian, {}};
    tiff.bytes = bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    tiff.u16(42);
    tiff.u32(8);  // IFD0 right after the header
    tiff.u16(2);
    tiff.entry(0x010E, 2, 4, {'a', 'b', 'c', 0});
    TiffWriter value{bigEndian, {}};
    value.u16(uint32_t(orientation));
    tiff.entry(0x0112, 3, 1, value.bytes);
    tiff.u32(0);  // no IFD1
    static constexpr char kSignature[] = {'E', 'x', 'i', 'f', 0, 0};
    Bytes payload(sizeof kSignature + tiff.bytes.size());
    std::copy(std::begin(kSignature), std::end(kSignature), payload.begin());
    std::copy(tiff.bytes.begin(), tiff.bytes.end(), payload.begin() + sizeof kSignature);
    return payload;
}

inline Bytes exifSegment(int orientation, bool bigEndian) {
    return segment(0xE1, exifPayload(orientation, bigEndian));
}

// The JPEG with the segments inserted right after its SOI marker.
inline Bytes withSegments(const Bytes& jpeg, const std::vector<Bytes>& segments) {
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    for (const Bytes& s : segments) out.insert(out.end(), s.begin(), s.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// The segments before the first scan, each with its marker and length bytes.
inline std::vector<Bytes> headerSegments(const Bytes& jpeg) {
    std::vector<Bytes> found;
    for (size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA;) {
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (at + 2 + length > jpeg.size()) break;
        found.emplace_back(jpeg.begin() + long(at), jpeg.begin() + long(at + 2 + length));
        at += 2 + length;
    }
    return found;
}

// The bytes from the first SOS marker to the end: scan headers and entropy-coded data.
inline Bytes scanData(const Bytes& jpeg) {
    size_t at = 2;
    for (const Bytes& s : headerSegments(jpeg)) at += s.size();
    return Bytes(jpeg.begin() + long(std::min(at, jpeg.size())), jpeg.end());
}

}  // namespace glimmora::test
