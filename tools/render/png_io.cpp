/*
 * Converts a bitmap to a Qt image and has Qt encode it as PNG whatever the path's extension,
 * returning failure rather than throwing it.
 */
#include "tools/render/png_io.h"

#include <cstdio>

#include "platform/qt_bitmap.h"

namespace glimmora::render {

bool savePng(const Bitmap32& bitmap, const std::string& path) {
    if (toQImage(bitmap).save(QString::fromStdString(path), "PNG")) return true;
    std::fprintf(stderr, "glimmora-render: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace glimmora::render
