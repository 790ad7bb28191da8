/*
 * Builds icon files in memory and checks which of their images is chosen, first through the
 * registered decoder and then through bestIcoImage alone. Each image carries a tag in its blue
 * channel, so the decoded pixels show which one was taken. taggedImage draws the pictures, saved
 * encodes them with Qt, and iconFile joins the payloads behind a directory it writes byte by byte.
 * The damaged files are made by cutting or changing such an icon.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <iterator>
#include <string>
#include <vector>

#include "picture/ico_directory.h"
#include "platform/qt_picture_decoder.h"

namespace glimmora::test {
namespace {

// A picture whose pixels name their position in red and green and the image of
// the icon in blue; indexed: the same colours through a palette of 64.
QImage taggedImage(int size, int tag, bool indexed) {
    // The pattern repeats every 8 pixels, which limits a picture to 64 colours for the palette;
    // the largest value is 7 * 30 = 210, so it fits a channel.
    auto colour = [tag](int x, int y) {
        return argb(255, uint32_t(x % 8) * 30, uint32_t(y % 8) * 30, uint32_t(tag));
    };
    QImage image(size, size, indexed ? QImage::Format_Indexed8 : QImage::Format_ARGB32);
    if (indexed) {
        QList<QRgb> palette;
        // Entry i holds the colour of column i % 8 and row i / 8, the reverse of the index set
        // below: pixel (10, 3) gets index 2 + 3 * 8 = 26, and entry 26 is colour(2, 3).
        for (int i = 0; i < 64; ++i) palette.push_back(colour(i % 8, i / 8));
        image.setColorTable(palette);
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, indexed ? uint32_t(x % 8 + y % 8 * 8) : colour(x, y));
    return image;
}

std::vector<uint8_t> saved(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return {bytes.begin(), bytes.end()};
}

// Icon directories store numbers with the lowest byte first. The caller must make sure that four
// bytes follow at.
uint32_t read32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
}

// png8 is drawn through a palette, the other two from ARGB pixels; only bmp32 gets its depth
// written into its directory entry.
enum class Payload { png32, png8, bmp32 };

struct IconImage {
    int size;
    Payload payload;
    int tag;
};

// An icon assembled from images: PNG payloads as Qt writes PNGs (their entries
// leave the bit count 0, as many writers do), BMP payloads taken out of the
// single-image icons Qt writes.
std::vector<uint8_t> iconFile(const std::vector<IconImage>& images) {
    // Header of six bytes: a reserved 0, type 1 for icons, and the image count. Only the low byte
    // of the count is filled, so a list may hold up to 255 images.
    std::vector<uint8_t> directory = {0, 0, 1, 0, uint8_t(images.size()), 0};
    std::vector<uint8_t> payloads;
    // Offsets count from the start of the file, so the whole directory is reckoned in before any
    // payload: with three images the first payload starts at 6 + 16 * 3 = 54.
    const size_t payloadStart = 6 + 16 * images.size();
    for (const IconImage& image : images) {
        const QImage picture = taggedImage(image.size, image.tag, image.payload == Payload::png8);
        std::vector<uint8_t> payload;
        uint16_t bits = 0;
        if (image.payload == Payload::bmp32) {
            const auto icon = saved(picture, "ico");
            // The only entry of that icon starts right after the 6-byte header; its payload size
            // is at byte 8 of the entry and its payload offset at byte 12.
            const uint32_t size = read32(icon, 6 + 8), offset = read32(icon, 6 + 12);
            payload.assign(icon.begin() + offset, icon.begin() + offset + size);
            bits = 32;
        } else {
            payload = saved(picture, "png");
        }
        // A side has one byte in the entry, so 256 is written as 0.
        const uint8_t side = uint8_t(image.size == 256 ? 0 : image.size);
        const uint32_t size = uint32_t(payload.size());
        const uint32_t offset = uint32_t(payloadStart + payloads.size());
        // Size and offset are written lowest byte first in three bytes with a fixed 0 on top,
        // which holds values below 16 MiB.
        const uint8_t entry[16] = {side,
                                   side,
                                   0,
                                   0,
                                   1,
                                   0,
                                   uint8_t(bits),
                                   0,
                                   uint8_t(size),
                                   uint8_t(size >> 8),
                                   uint8_t(size >> 16),
                                   0,
                                   uint8_t(offset),
                                   uint8_t(offset >> 8),
                                   uint8_t(offset >> 16),
                                   0};
        directory.insert(directory.end(), std::begin(entry), std::end(entry));
        payloads.insert(payloads.end(), payload.begin(), payload.end());
    }
    directory.insert(directory.end(), payloads.begin(), payloads.end());
    return directory;
}

// Both PNG payloads of 48 pixels have bit count 0 in their entries, so the bit counts cannot tell
// the deeper one. The second case swaps their order, so that picking the last of two equal sizes
// would fail.
TEST(QtIconDecoder, ShowsTheLargestThenDeepestImage) {
    struct Case {
        const char* what;
        std::vector<IconImage> images;
        int size, tag;
    };
    const Case cases[] = {
        {"largest among smaller ones, deeper of two equal sizes",
         {{16, Payload::bmp32, 1},
          {48, Payload::png8, 2},
          {48, Payload::png32, 3},
          {32, Payload::bmp32, 4}},
         48,
         3},
        {"the deeper one comes first", {{48, Payload::png32, 1}, {48, Payload::png8, 2}}, 48, 1},
        {"a width byte of 0 means 256",
         {{32, Payload::bmp32, 1}, {256, Payload::bmp32, 2}, {64, Payload::png32, 3}},
         256,
         2},
        {"equal images: the first", {{24, Payload::bmp32, 5}, {24, Payload::bmp32, 6}}, 24, 5},
        {"one image", {{20, Payload::png8, 7}}, 20, 7},
    };
    PictureDecoderRegistry registry;
    registerQtPictureDecoders(registry);
    for (const Case& c : cases) {
        const auto icon = iconFile(c.images);
        DecodedPicture picture;
        // The extension in capitals must find the decoder as well.
        registry.decode(".ICO", icon, {}, picture);
        ASSERT_EQ(picture.bitmap.width(), c.size) << c.what;
        ASSERT_EQ(picture.bitmap.height(), c.size) << c.what;
        EXPECT_EQ(picture.naturalWidth, c.size) << c.what;
        for (int y = 0; y < c.size; y += 3)
            for (int x = 0; x < c.size; x += 5)
                ASSERT_EQ(picture.bitmap.pixel(x, y),
                          argb(255, uint32_t(x % 8) * 30, uint32_t(y % 8) * 30, uint32_t(c.tag)))
                    << c.what << " at " << x << "," << y;
    }
}

TEST(QtIconDecoder, DamagedDirectoriesChooseTheFirstImage) {
    const auto icon = iconFile({{16, Payload::png32, 1}, {32, Payload::png32, 2}});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int index;
    };
    // Kept out of the table below because the test leaves open which image this icon yields; only
    // the bound on the index is checked.
    std::vector<uint8_t> countPastTheEnd = icon;
    countPastTheEnd[4] = 200;  // entries past the second run into the payloads
    std::vector<uint8_t> offsetPastTheEnd = icon;
    // Byte 14 of an entry is the third byte of its offset, so the offset becomes at least
    // 0x7F0000, more than 8 million and far past the end of this small file.
    offsetPastTheEnd[6 + 16 + 14] = 0x7F;  // the second payload's offset
    // The whole icon yields 1, so a 0 shows that the second entry was not used. The cut at 30
    // bytes leaves the header, the first entry up to byte 22 and only 8 of the second entry's 16
    // bytes.
    const Case cases[] = {
        {"whole", icon, 1},
        {"empty", {}, 0},
        {"header only", {icon.begin(), icon.begin() + 6}, 0},
        {"second entry cut", {icon.begin(), icon.begin() + 30}, 0},
        {"not an icon", std::vector<uint8_t>{1, 0, 1, 0, 2, 0}, 0},
        {"payload offset past the end: its entry's size counts", offsetPastTheEnd, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(bestIcoImage(c.bytes), c.index) << c.what;
    // Whatever a damaged directory says, the index stays within the entries the
    // file holds.
    EXPECT_LT(size_t(bestIcoImage(countPastTheEnd)), (countPastTheEnd.size() - 6) / 16);
}

}  // namespace
}  // namespace glimmora::test
