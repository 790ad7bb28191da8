/*
 * Converts between UTF-8 and Latin-1, strictly or with '?' for what does not fit. The lossy form
 * cuts the text into sequences by their lead bytes and hands each to the strict one.
 */
#include "tools/pack/latin1.h"

namespace glimmora::pack {

std::optional<std::string> utf8ToLatin1(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            // C3 A9 gives 3 << 6 | 0x29 = 0xE9.
            const unsigned code =
                (c & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            // Below 0x80 the two-byte form is overlong and not valid UTF-8: C1 81 would be a
            // second spelling of 'A'.
            if (code > 0xFF || code < 0x80) return std::nullopt;
            out += char(code);
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string latin1ToUtf8(std::string_view latin1) {
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += char(c);
        } else {
            // The reverse split: 0xE9 becomes C3 and A9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf8ToLatin1Lossy(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t length = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 1;
        // A sequence cut off by the end of the text is shortened to what is left, and then becomes
        // one '?'.
        if (i + length > utf8.size()) length = utf8.size() - i;
        const std::optional<std::string> one = utf8ToLatin1(utf8.substr(i, length));
        out += one && one->size() == 1 ? *one : std::string("?");
        i += length;
    }
    return out;
}

}  // namespace glimmora::pack
