#include "tools/render/png_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace glimmora::render {

QImage toQImage(const Bitmap32& bitmap) {
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height(); ++y)
        std::memcpy(image.scanLine(y), bitmap.row(y), size_t(bitmap.width()) * sizeof(Pixel));
    return image;
}

Bitmap32 fromQImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Bitmap32 bitmap(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bitmap.row(y), image.constScanLine(y), size_t(image.width()) * sizeof(Pixel));
    return bitmap;
}

bool savePng(const Bitmap32& bitmap, const std::string& path) {
    if (toQImage(bitmap).save(QString::fromStdString(path), "PNG")) return true;
    std::fprintf(stderr, "glimmora-render: cannot write %s\n", path.c_str());
    return false;
}

bool parseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2) return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

std::optional<uint32_t> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != 0) return std::nullopt;
    if (value < INT32_MIN || value > int64_t(UINT32_MAX)) return std::nullopt;
    return uint32_t(value);
}

}  // namespace glimmora::render
