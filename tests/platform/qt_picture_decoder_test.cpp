#include "platform/qt_picture_decoder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <QBuffer>
#include <QImage>

namespace glimmora::test {
namespace {

// No other decoders are registered, so an extension that Qt's decoders leave out ends in an error
// here.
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
    // The buffer writes into bytes, which therefore has to outlive it.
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
        // Two of the cases hold only opaque pixels and still expect false: the flag does not
        // follow from the pixel values.
        EXPECT_EQ(picture.opaque, c.reportedOpaque) << c.extension;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                const Pixel got = picture.bitmap.pixel(x, y), want = image.pixel(x, y);
                // Alpha has to match exactly in every format; the tolerance below is for the
                // colours alone.
                ASSERT_EQ(alphaOf(got), alphaOf(want)) << c.extension << " at " << x << "," << y;
                // TIFF stores colours premultiplied: a translucent pixel comes back
                // within the precision its alpha leaves.
                const int tolerance = alphaOf(want) == 255 ? 0 : int(255 / alphaOf(want)) + 1;
                // At alpha 40 the tolerance is 255 / 40 + 1 = 7, while at alpha 255 it is 0 and
                // the colours must be equal. The smaller the alpha, the fewer steps a
                // premultiplied colour has left.
                ASSERT_NEAR(redOf(got), redOf(want), tolerance) << c.extension << " " << x;
                ASSERT_NEAR(greenOf(got), greenOf(want), tolerance) << c.extension << " " << y;
                ASSERT_NEAR(blueOf(got), blueOf(want), tolerance) << c.extension;
            }
    }
}

// The PNG with a text chunk before its end chunk that claims 2 GiB of data.
std::vector<uint8_t> withHugeChunk(std::vector<uint8_t> png) {
    const uint8_t chunk[] = {0x7F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 'a', 0, 'b'};
    // The end chunk is the last 12 bytes; a shorter file is no PNG to change.
    if (png.size() < 12) throw std::invalid_argument("not a PNG");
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
    // The PNG cut at 30 bytes breaks off inside its first chunk, which runs from byte 8 to byte
    // 33. The .bmp, .wmf and .emf cases carry a sound BMP, so it is the extension and not the data
    // that makes them fail.
    const Case cases[] = {
        {".png", {}},
        {".png", {png.begin(), png.begin() + 30}},
        {".png", withHugeChunk(png)},
        {".png", bmp},  // the extension decides the decoder
        {".bmp", bmp},  // the engine decodes BMPs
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
