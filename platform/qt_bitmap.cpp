/*
 * Moves pixels between Bitmap32 and QImage by borrowing or by copying. imageView borrows the
 * bitmap's memory, and toQImage makes a deep copy of such a view. The other way, toBitmap32 fills
 * a new bitmap through copyToBitmap, which converts first where the word layout differs.
 */
#include "platform/qt_bitmap.h"

#include <cstring>

namespace glimmora {

QImage imageView(const Bitmap32& bitmap, QImage::Format format) {
    return QImage(reinterpret_cast<const uchar*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                  qsizetype(bitmap.width()) * 4, format);
}

QImage imageView(Bitmap32& bitmap, QImage::Format format) {
    return QImage(reinterpret_cast<uchar*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                  qsizetype(bitmap.width()) * 4, format);
}

QImage toQImage(const Bitmap32& bitmap) {
    return imageView(bitmap).copy();
}

void copyToBitmap(const QImage& image, Bitmap32& into) {
    const bool sameLayout =
        image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
    const QImage converted = sameLayout ? image : image.convertToFormat(QImage::Format_ARGB32);
    into.setSize(converted.width(), converted.height());
    const size_t rowBytes = size_t(converted.width()) * sizeof(Pixel);
    // Row by row, because a QImage's stride may be longer than rowBytes; constScanLine reads
    // without detaching shared pixels.
    for (int y = 0; y < converted.height(); ++y)
        std::memcpy(into.row(y), converted.constScanLine(y), rowBytes);
}

Bitmap32 toBitmap32(const QImage& image) {
    Bitmap32 bitmap;
    copyToBitmap(image, bitmap);
    return bitmap;
}

}  // namespace glimmora
