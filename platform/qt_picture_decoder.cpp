/*
 * Decodes PNG, ICO and TIFF bytes through QImageReader into the player's bitmap. decode() checks
 * before it reads: PNG chunks first, then the choice of icon image, then the size, with a
 * DecodeError at the first check that fails. The output is filled after the last check, so a
 * failed decode leaves it as it was.
 */
#include "platform/qt_picture_decoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstdlib>
#include <cstring>
#include <string>

#include "picture/decode_limits.h"
#include "picture/ico_directory.h"
#include "picture/png_check.h"
#include "platform/qt_bitmap.h"

namespace glimmora {

void QtPictureDecoder::decode(std::span<const uint8_t> data, const DecodeHint&,
                              DecodedPicture& out) const {
    if (format_ == "png" && !pngChunksFitInFile(data)) throw DecodeError("png: damaged file");
    // Wraps the caller's bytes without copying them, so data must stay alive while the reader
    // works; all of this ends with the call.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format_);
    // The format comes from the item's extension, never from its content: a
    // file plays as what its name says, or not at all.
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    // Qt takes this limit in mebibytes: four bytes a pixel, shifted down by 20, so 1048576 pixels
    // give 4.
    reader.setAllocationLimit(int(kMaxDecodedPixels * 4 >> 20));
    // An icon holds the same picture at several sizes and depths: the largest,
    // deepest one looks best on the screen.
    if (format_ == "ico") {
        const int index = bestIcoImage(data);
        if (index > 0 && !reader.jumpToImage(index))
            throw DecodeError("ico: cannot read image " + std::to_string(index));
    }
    // Asked before read(), so an implausible size is refused before its pixels are decoded.
    const QSize size = reader.size();
    if (!plausiblePictureSize(std::abs(int64_t(size.width())), std::abs(int64_t(size.height())),
                              data.size()))
        throw DecodeError("unsupported picture size");
    QImage image = reader.read();
    if (image.isNull())
        throw DecodeError(format_.toStdString() + ": " + reader.errorString().toStdString());
    // Judged by the pixel format: a picture with an alpha channel counts as not opaque even if
    // each pixel is solid.
    const bool opaque = !image.hasAlphaChannel();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw DecodeError(format_.toStdString() + ": empty picture");
    copyToBitmap(image, out.bitmap);
    out.naturalWidth = image.width();
    out.naturalHeight = image.height();
    out.transparentIndex = -1;
    out.transparentPixel = 0;
    out.opaque = opaque;
}

void registerQtPictureDecoders(PictureDecoderRegistry& registry) {
    struct Format {
        const char* extension;
        const char* format;
    };
    static constexpr Format kFormats[] = {
        {"png", "png"}, {"ico", "ico"}, {"tif", "tiff"}, {"tiff", "tiff"}, {"fax", "tiff"},
    };
    for (const Format& f : kFormats)
        registry.add(f.extension, std::make_shared<QtPictureDecoder>(QByteArray(f.format)));
}

}  // namespace glimmora
