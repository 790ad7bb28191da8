#include "platform/qt_picture_decoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cstring>

namespace glimmora::test {
namespace {

PictureDecoderRegistry qtRegistry() {
    PictureDecoderRegistry registry;
    registerQtPictureDecoders(registry);
    return registry;
}

// Every pixel names its own position in red and green; alpha varies where asked.
QImage coordinateImage(int w, int h, bool withAlpha) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, argb(withAlpha ? 40 + x * 20 : 255, x * 10, y * 10, 200));
    return image;
}

std::vector<uint8_t> saved(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return {bytes.begin(), bytes.end()};
}

TEST(QtPictureDecoder, LosslessFormatsKeepEveryPixel) {
    struct Case {
        const char* extension;
        const char* qtFormat;
        bool withAlpha;
        bool reportedOpaque;  // the file's format has no alpha channel
    };
    const Case cases[] = {
        {".BMP", "bmp", false, true},    {".dib", "bmp", false, true},
        {".png", "png", true, false},    {".tif", "tiff", true, false},
        {".TIFF", "tiff", false, false}, {".fax", "tiff", false, false},
        {".ico", "ico", true, false},
    };
    const PictureDecoderRegistry registry = qtRegistry();
    for (const Case& c : cases) {
        const QImage image = coordinateImage(12, 9, c.withAlpha);
        DecodedPicture picture;
        registry.decode(c.extension, saved(image, c.qtFormat), {640, 480, true}, picture);
        ASSERT_EQ(picture.bitmap.width(), 12) << c.extension;
        ASSERT_EQ(picture.bitmap.height(), 9) << c.extension;
        EXPECT_EQ(picture.naturalWidth, 12);
        EXPECT_EQ(picture.naturalHeight, 9);
        EXPECT_EQ(picture.opaque, c.reportedOpaque) << c.extension;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                const Pixel got = picture.bitmap.pixel(x, y), want = image.pixel(x, y);
                ASSERT_EQ(alphaOf(got), alphaOf(want)) << c.extension << " at " << x << "," << y;
                // TIFF stores colours premultiplied: a translucent pixel comes back
                // within the precision its alpha leaves.
                const int tolerance = alphaOf(want) == 255 ? 0 : int(255 / alphaOf(want)) + 1;
                ASSERT_NEAR(redOf(got), redOf(want), tolerance) << c.extension << " " << x;
                ASSERT_NEAR(greenOf(got), greenOf(want), tolerance) << c.extension << " " << y;
                ASSERT_NEAR(blueOf(got), blueOf(want), tolerance) << c.extension;
            }
    }
}

// A 3 x 2 BMP with 8-bit run-length compression, as ".rle" files hold.
std::vector<uint8_t> rle8Bitmap() {
    const uint8_t palette[] = {0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};  // black, red, blue
    // Rows bottom-up: bottom row 2 x red + 1 x blue, top row 3 x blue, end of picture.
    const uint8_t runs[] = {2, 1, 1, 2, 0, 0, 3, 2, 0, 0, 0, 1};
    std::vector<uint8_t> file(14 + 40);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&file[at], &v, 2); };
    file[0] = 'B', file[1] = 'M';
    put32(10, 14 + 40 + sizeof palette);
    put32(14, 40);
    put32(18, 3);
    put32(22, 2);
    put16(26, 1);
    put16(28, 8);
    put32(30, 1);  // run-length encoded, 8 bits
    put32(34, sizeof runs);
    put32(46, 3);
    file.insert(file.end(), std::begin(palette), std::end(palette));
    file.insert(file.end(), std::begin(runs), std::end(runs));
    put32(2, uint32_t(file.size()));
    return file;
}

TEST(QtPictureDecoder, RunLengthCompressedBitmap) {
    DecodedPicture picture;
    qtRegistry().decode(".RLE", rle8Bitmap(), {}, picture);
    ASSERT_EQ(picture.bitmap.width(), 3);
    ASSERT_EQ(picture.bitmap.height(), 2);
    const Pixel red = argb(255, 255, 0, 0), blue = argb(255, 0, 0, 255);
    EXPECT_EQ(picture.bitmap.pixel(0, 0), blue);
    EXPECT_EQ(picture.bitmap.pixel(2, 0), blue);
    EXPECT_EQ(picture.bitmap.pixel(0, 1), red);
    EXPECT_EQ(picture.bitmap.pixel(1, 1), red);
    EXPECT_EQ(picture.bitmap.pixel(2, 1), blue);
}

// The PNG with a text chunk before its end chunk that claims 2 GiB of data.
std::vector<uint8_t> withHugeChunk(std::vector<uint8_t> png) {
    const uint8_t chunk[] = {0x7F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 'a', 0, 'b'};
    png.insert(png.end() - 12, std::begin(chunk), std::end(chunk));
    return png;
}

TEST(QtPictureDecoder, DamagedFilesAndMetafilesAreDecodeErrors) {
    const PictureDecoderRegistry registry = qtRegistry();
    const auto png = saved(coordinateImage(30, 20, true), "png");
    const auto bmp = saved(coordinateImage(30, 20, false), "bmp");
    const auto tiff = saved(coordinateImage(30, 20, false), "tiff");
    struct Case {
        const char* extension;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {".png", {}},
        {".png", {png.begin(), png.begin() + 30}},
        {".png", withHugeChunk(png)},
        {".bmp", {bmp.begin(), bmp.begin() + 20}},
        {".bmp", png},  // the extension decides the decoder
        {".tif", {tiff.begin(), tiff.begin() + 12}},
        {".ico", {1, 2, 3}},
        {".wmf", bmp},
        {".emf", bmp},
    };
    DecodedPicture picture;
    for (const Case& c : cases)
        EXPECT_THROW(registry.decode(c.extension, c.bytes, {}, picture), DecodeError)
            << c.extension << " " << c.bytes.size();
}

}  // namespace
}  // namespace glimmora::test
