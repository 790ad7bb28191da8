#include "tools/pack/picture_facts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

namespace glimmora::pack {

namespace {

constexpr uint16_t kImageDescriptionTag = 0x010E;
constexpr uint16_t kExifIfdTag = 0x8769;
constexpr uint16_t kDateTimeOriginalTag = 0x9003;
constexpr uint16_t kAsciiType = 2;
constexpr uint16_t kLongType = 4;
constexpr size_t kIfdEntrySize = 12;
constexpr char kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
// The length is spelled out because the terminating zero belongs to the signature; built from the
// literal alone, the view would stop before it and the zero would end up at the front of the
// packet.
constexpr std::string_view kXmpSignature("http://ns.adobe.com/xap/1.0/\0", 29);
constexpr std::string_view kXmpKeyword = "XML:com.adobe.xmp";
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// What cameras and imaging software write as a title when nobody gave the
// picture one (NASA's wallpapers carry "IDL TIFF file", a tool wrote its
// language tag "x-default" as a title); shown as a caption it would only say
// where the picture came from.
constexpr std::array<std::string_view, 11> kCameraPlaceholders = {
    "OLYMPUS DIGITAL CAMERA",
    "SONY DSC",
    "DIGITAL CAMERA",
    "KODAK Digital Still Camera",
    "MINOLTA DIGITAL CAMERA",
    "SAMSUNG DIGITAL CAMERA",
    "DCIM",
    "Default",
    "Untitled",
    "IDL TIFF file",
    "x-default",
};

// A view, not a copy: it is valid only as long as the bytes behind it, so results that outlive the
// call are copied into strings by the clean functions.
std::string_view asText(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The sizes are compared first because std::equal reads b as far as a reaches. The casts keep
// bytes from 0x80 up from reaching tolower as negative values, which it does not accept.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above
// U+10FFFF. Anything else is taken for Latin-1, as older cameras write.
bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The length of the sequence and the range its second byte must lie in.
        size_t length = 1;
        unsigned low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // overlong below U+0800
            if (c == 0xED) high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;   // overlong below U+10000
            if (c == 0xF4) high = 0x8F;  // above U+10FFFF
        } else if (c >= 0x80) {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

// Latin-1 bytes equal their code points, so two UTF-8 bytes are enough for the upper half: 0xE9
// becomes 0xC3 0xA9.
std::string latin1AsUtf8(std::string_view latin1) {
    std::string out;
    for (char c : latin1) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// A title as shown: cut at the first zero, whitespace trimmed, UTF-8 (text that
// is not UTF-8 is taken as Latin-1); nothing when empty or a camera's placeholder.
std::optional<std::string> cleanTitle(std::string_view text) {
    // Cutting at the zero comes before trimming, so that padding in front of the terminator is
    // trimmed too and a padded placeholder still matches the list.
    text = text.substr(0, text.find('\0'));
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // The whole title must match: "Untitled" is dropped, "Untitled no. 5" stays.
    for (std::string_view placeholder : kCameraPlaceholders)
        if (equalIgnoringCase(text, placeholder)) return std::nullopt;
    return isValidUtf8(text) ? std::string(text) : latin1AsUtf8(text);
}

// "YYYY:MM:DD HH:MM:SS" with digits where digits belong and a real date; cameras
// without a clock write zeros or spaces.
std::optional<std::string> cleanCaptureTime(std::string_view text) {
    constexpr std::string_view kShape = "dddd:dd:dd dd:dd:dd";
    if (text.size() < kShape.size()) return std::nullopt;
    // Only the first 19 characters count; an Exif date normally carries a terminating zero after
    // them.
    text = text.substr(0, kShape.size());
    for (size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    // Zeros are digits and pass the shape test, so a year of 0000 and a month or day of 00 are
    // turned away here. Midnight, 00:00:00, remains a valid time.
    if (text.starts_with("0000") || text.substr(5, 2) == "00" || text.substr(8, 2) == "00")
        return std::nullopt;
    return std::string(text);
}

// TIFF numbers in the structure's own byte order. Every read is checked against
// the end of the structure, so a cut or lying structure reads as absent.
class TiffView {
  public:
    explicit TiffView(std::span<const uint8_t> tiff) : tiff_(tiff) {
        if (tiff.size() < 8) return;
        if (tiff[0] == 'M' && tiff[1] == 'M')
            bigEndian_ = true;
        else if (tiff[0] != 'I' || tiff[1] != 'I')
            return;
        // The byte order must be settled before this read, since u16 depends on bigEndian_. The
        // bytes 2A 00 after "II" give 42, as do 00 2A after "MM".
        valid_ = u16(2) == 42;
    }
    bool valid() const { return valid_; }

    // Offsets are 64 bits wide so that adding to a 32-bit offset from the file cannot wrap round
    // and slip past the check.
    std::optional<uint16_t> u16(uint64_t at) const {
        if (at + 2 > tiff_.size()) return std::nullopt;
        const uint8_t* p = tiff_.data() + at;
        return bigEndian_ ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    }
    std::optional<uint32_t> u32(uint64_t at) const {
        const auto a = u16(at), b = u16(at + 2);
        if (!a || !b) return std::nullopt;
        return bigEndian_ ? uint32_t(*a) << 16 | *b : uint32_t(*b) << 16 | *a;
    }

    // The entry of tag in the IFD at offset ifd: its position, if any.
    std::optional<uint64_t> findEntry(uint64_t ifd, uint16_t tag) const {
        // An IFD is a 16-bit entry count followed by entries of 12 bytes, so entry 2 starts at ifd
        // + 26. The count may claim more than is there; the search ends at the first entry that
        // would cross the end.
        const auto count = u16(ifd);
        if (!count) return std::nullopt;
        for (uint64_t i = 0; i < *count; ++i) {
            const uint64_t entry = ifd + 2 + i * kIfdEntrySize;
            if (entry + kIfdEntrySize > tiff_.size()) return std::nullopt;
            if (u16(entry) == tag) return entry;
        }
        return std::nullopt;
    }

    // An ASCII value: inline when it fits the four value bytes, else at its offset.
    std::optional<std::string_view> ascii(uint64_t ifd, uint16_t tag) const {
        // Within an entry the tag is at 0, the type at 2, the count at 4 and the value or its
        // offset at 8. A 20-byte date therefore lies elsewhere, while a 3-byte text sits in the
        // entry itself.
        const auto entry = findEntry(ifd, tag);
        if (!entry || u16(*entry + 2) != kAsciiType) return std::nullopt;
        const auto count = u32(*entry + 4);
        if (!count) return std::nullopt;
        uint64_t at = *entry + 8;
        if (*count > 4) {
            const auto offset = u32(*entry + 8);
            if (!offset) return std::nullopt;
            at = *offset;
        }
        // The order of the two tests matters: once at is known to be within the structure, the
        // subtraction cannot wrap.
        if (at > tiff_.size() || *count > tiff_.size() - at) return std::nullopt;
        return asText(tiff_.subspan(size_t(at), size_t(*count)));
    }

    // A single LONG fills the four value bytes exactly, so it is read in place and no offset is
    // followed. Any other type or count reads as absent.
    std::optional<uint32_t> longValue(uint64_t ifd, uint16_t tag) const {
        const auto entry = findEntry(ifd, tag);
        if (!entry || u16(*entry + 2) != kLongType || u32(*entry + 4) != 1u) return std::nullopt;
        return u32(*entry + 8);
    }

  private:
    std::span<const uint8_t> tiff_;
    bool bigEndian_ = false;
    bool valid_ = false;
};

// Offsets count from the first byte of tiff, so callers must pass the span starting at the byte
// order mark. A title already in facts is kept.
void readTiff(std::span<const uint8_t> tiff, PictureFacts& facts) {
    const TiffView view(tiff);
    if (!view.valid()) return;
    const auto ifd0 = view.u32(4);
    if (!ifd0) return;
    if (!facts.title)
        if (const auto description = view.ascii(*ifd0, kImageDescriptionTag))
            facts.title = cleanTitle(*description);
    // The Exif IFD may point anywhere, even back at IFD0: one lookup, no walk.
    if (const auto exifIfd = view.longValue(*ifd0, kExifIfdTag))
        if (const auto taken = view.ascii(*exifIfd, kDateTimeOriginalTag))
            facts.captureTime = cleanCaptureTime(*taken);
}

std::string decodeXmlEntities(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
        {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        // A reference is at most 11 characters from & to ;. An ampersand with no semicolon that
        // near is copied as plain text and the scan goes on with the next character.
        const size_t end = text.find(';', i);
        if (end == std::string_view::npos || end - i > 10) {
            out += text[i];
            continue;
        }
        const std::string_view entity = text.substr(i, end - i + 1);
        const auto named = std::find_if(kNamed.begin(), kNamed.end(),
                                        [&](const auto& n) { return n.first == entity; });
        if (named != kNamed.end()) {
            out += named->second;
        } else if (entity.size() > 3 && entity[1] == '#') {
            const bool hex = entity[2] == 'x' || entity[2] == 'X';
            // Strips "&#" or "&#x" and the semicolon: "&#x20AC;" leaves "20AC", which is written
            // below as E2 82 AC. A reference without digits, with stray characters or beyond
            // 0x10FFFF is copied unchanged.
            const std::string digits(entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)));
            char* stop = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            if (digits.empty() || *stop != '\0' || code == 0 || code > 0x10FFFF) {
                out += entity;
            } else if (code < 0x80) {
                out += char(code);
            } else if (code < 0x800) {
                out += char(0xC0 | (code >> 6));
                out += char(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                out += char(0xE0 | (code >> 12));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            } else {
                out += char(0xF0 | (code >> 18));
                out += char(0x80 | ((code >> 12) & 0x3F));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            }
        } else {
            out += entity;
        }
        // Continues after the semicolon, so decoded output is not decoded again: "&amp;lt;"
        // becomes "&lt;" and not "<".
        i = end;
    }
    return out;
}

// dc:title of an XMP packet: the first rdf:li of its rdf:Alt (photo managers put
// the x-default language first), or the attribute form dc:title="...".
std::optional<std::string> xmpTitle(std::string_view xmp) {
    // The element form is looked for first; the attribute form is tried only when no such element
    // opens.
    const size_t open = xmp.find("<dc:title");
    if (open == std::string_view::npos) {
        const size_t attribute = xmp.find("dc:title=\"");
        if (attribute == std::string_view::npos) return std::nullopt;
        const size_t start = attribute + 10;
        const size_t end = xmp.find('"', start);
        if (end == std::string_view::npos) return std::nullopt;
        return cleanTitle(decodeXmlEntities(xmp.substr(start, end - start)));
    }
    const size_t close = xmp.find("</dc:title>", open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view element = xmp.substr(open, close - open);
    const size_t item = element.find("<rdf:li");
    if (item == std::string_view::npos) return std::nullopt;
    // Looking for the closing bracket skips attributes of the item such as xml:lang. Entities are
    // decoded before cleanTitle runs, so it trims and compares the text as a reader would see it.
    const size_t start = element.find('>', item);
    if (start == std::string_view::npos) return std::nullopt;
    const size_t end = element.find("</rdf:li>", start);
    if (end == std::string_view::npos) return std::nullopt;
    return cleanTitle(decodeXmlEntities(element.substr(start + 1, end - start - 1)));
}

void readJpeg(std::span<const uint8_t> jpeg, PictureFacts& facts) {
    std::optional<std::string> xmp;
    bool exifSeen = false;
    // Starts after the two-byte start-of-image marker, which readPictureFacts has checked.
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) break;
        // Any number of 0xFF fill bytes may precede a marker code.
        while (at + 4 <= jpeg.size() && jpeg[at + 1] == 0xFF) ++at;
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xDA || marker == 0xD9) break;  // start of scan, end of image
        at += 2;
        // Restart markers and 0x01 stand alone with no length field, so the next marker follows
        // directly.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        if (at + 2 > jpeg.size()) break;
        const size_t length = size_t(jpeg[at] << 8 | jpeg[at + 1]);
        // The length includes its own two bytes: 16 means a payload of 14. Less than 2 would make
        // the payload size wrap, and a segment cut off by the end of the bytes stops the walk.
        if (length < 2 || length > jpeg.size() - at) break;
        const std::span<const uint8_t> payload = jpeg.subspan(at + 2, length - 2);
        const std::string_view text = asText(payload);
        // The first Exif segment counts, as for the orientation.
        if (marker == 0xE1 && text.starts_with(std::string_view(kExifSignature, 6)) && !exifSeen) {
            readTiff(payload.subspan(6), facts);
            exifSeen = true;
        } else if (marker == 0xE1 && text.starts_with(kXmpSignature) && !xmp)
            xmp = xmpTitle(text.substr(kXmpSignature.size()));
        at += length;
    }
    // Applied after the walk so that the XMP title replaces the Exif one even when its segment
    // came first.
    if (xmp) facts.title = xmp;
}

// The caller must have four bytes at p. Widening before the shift keeps a first byte of 0x80 or
// more out of the sign bit of an int.
uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void readPng(std::span<const uint8_t> png, PictureFacts& facts) {
    std::optional<std::string> xmp, textTitle;
    size_t at = kPngSignature.size();
    while (at + 8 <= png.size()) {
        const uint32_t length = bigEndian32(png.data() + at);
        const std::string_view type = asText(png.subspan(at + 4, 4));
        if (type == "IDAT" || type == "IEND") break;
        // The loop condition guarantees the 8 bytes of length and type, so this subtraction cannot
        // wrap. A chunk that runs past the bytes given ends the walk.
        if (length > png.size() - at - 8) break;
        const std::span<const uint8_t> data = png.subspan(at + 8, length);
        const std::string_view text = asText(data);
        const size_t keywordEnd = text.find('\0');
        const std::string_view keyword = text.substr(0, keywordEnd);
        if (type == "eXIf") {
            readTiff(data, facts);
        } else if (type == "tEXt" && keyword == "Title" && keywordEnd != std::string_view::npos) {
            // tEXt is Latin-1 by the PNG standard, so it is converted before cleanTitle, which
            // would otherwise take bytes that happen to form UTF-8 as such.
            textTitle = cleanTitle(latin1AsUtf8(text.substr(keywordEnd + 1)));
        } else if (type == "iTXt" && keywordEnd != std::string_view::npos &&
                   (keyword == kXmpKeyword || keyword == "Title")) {
            // compression flag, method, language tag\0, translated keyword\0, text
            std::string_view rest = text.substr(keywordEnd + 1);
            if (rest.size() < 2 || rest[0] != 0) {
                at += 12 + size_t(length);
                continue;  // compressed text: not worth inflating for a caption
            }
            rest.remove_prefix(2);
            const size_t language = rest.find('\0');
            // Without the test for npos, language + 1 would wrap to 0 and the search would start
            // over at the front.
            const size_t translated =
                language == std::string_view::npos ? language : rest.find('\0', language + 1);
            if (translated != std::string_view::npos) {
                const std::string_view value = rest.substr(translated + 1);
                if (keyword == kXmpKeyword)
                    xmp = xmpTitle(value);
                else
                    textTitle = cleanTitle(value);
            }
        }
        // Length, type and checksum add 12 bytes to the data: a 13-byte IHDR at 8 puts the next
        // chunk at 33.
        at += 12 + size_t(length);
    }
    // XMP comes first, then a title from the eXIf chunk, then a "Title" text chunk.
    if (xmp)
        facts.title = xmp;
    else if (!facts.title && textTitle)
        facts.title = textTitle;
}

}  // namespace

// Bytes with neither signature are tried as TIFF; TiffView checks their header, so an unknown
// format comes back with both fields empty.
PictureFacts readPictureFacts(std::span<const uint8_t> head) {
    PictureFacts facts;
    if (head.size() >= 4 && head[0] == 0xFF && head[1] == 0xD8)
        readJpeg(head, facts);
    else if (head.size() >= kPngSignature.size() &&
             std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin()))
        readPng(head, facts);
    else
        readTiff(head, facts);
    return facts;
}

}  // namespace glimmora::pack
