// Fuzzes the folder builder's reader of a picture's own facts (EXIF and XMP in
// JPEG, PNG and TIFF headers): any bytes must give facts of the promised form
// (a title in UTF-8, trimmed and not empty; a capture time shaped
// "YYYY:MM:DD HH:MM:SS"), never a read past the end.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "tools/pack/picture_facts.h"

namespace {

// Well-formed UTF-8, checked by decoding each code point and encoding it again:
// the bytes must come back (no overlong form) and the code point must be one
// (not a surrogate, not above U+10FFFF).
bool isUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80   ? 1
                              : lead < 0xC0 ? 0
                              : lead < 0xE0 ? 2
                              : lead < 0xF0 ? 3
                              : lead < 0xF8 ? 4
                                            : 0;
        if (length == 0 || i + length > text.size()) return false;
        uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = point << 6 | (next & 0x3F);
        }
        const size_t shortest = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
        if (shortest != length || point > 0x10FFFF || (point >= 0xD800 && point < 0xE000))
            return false;
        i += length;
    }
    return true;
}

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const glimmora::pack::PictureFacts facts = glimmora::pack::readPictureFacts({data, size});
    if (facts.title) {
        const std::string& title = *facts.title;
        if (title.empty() || isSpace(title.front()) || isSpace(title.back()) || !isUtf8(title))
            std::abort();
    }
    if (facts.captureTime) {
        constexpr std::string_view kShape = "dddd:dd:dd dd:dd:dd";
        const std::string& time = *facts.captureTime;
        if (time.size() != kShape.size()) std::abort();
        for (size_t i = 0; i < kShape.size(); ++i)
            if (kShape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(time[i]))
                                 : time[i] != kShape[i])
                std::abort();
    }
    return 0;
}
