#include "tools/render/png_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/qt_bitmap.h"

namespace glimmora::render {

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
