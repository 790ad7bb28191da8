/*
 * Turns the picture bytes embedded in a package into a decoded picture. The size in the package
 * header is checked first, then the area is read whole into memory, its leading bytes select an
 * extension, and the registry decodes by that extension. A size of zero or less returns false; the
 * failures detected here are thrown.
 */
#include "picture/config_banner.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "package/file_reader.h"

namespace glimmora {

namespace {

// A banner is a small picture; a larger area is damage, not a banner.
constexpr int64_t kMaxBannerBytes = int64_t(64) << 20;

bool startsWith(std::span<const uint8_t> data, std::initializer_list<uint8_t> magic) {
    // The length test comes first, so data shorter than the magic is never read past its end.
    return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin());
}

}  // namespace

std::string_view pictureExtensionOfData(std::span<const uint8_t> data) {
    if (startsWith(data, {'B', 'M'})) return "bmp";
    if (startsWith(data, {0xFF, 0xD8, 0xFF})) return "jpg";
    if (startsWith(data, {'G', 'I', 'F', '8'})) return "gif";
    if (startsWith(data, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return "png";
    // The number 42 follows in the byte order announced before it: low byte first after II, high
    // byte first after MM.
    if (startsWith(data, {'I', 'I', 42, 0}) || startsWith(data, {'M', 'M', 0, 42})) return "tif";
    if (startsWith(data, {0, 0, 1, 0})) return "ico";
    return {};
}

bool loadConfigBanner(const Package& package, const PictureDecoderRegistry& decoders,
                      DecodedPicture& out) {
    const int64_t size = package.header.ConfigBannerSize;
    if (size <= 0) return false;
    // Tested before the vector is allocated, so a damaged size cannot claim the memory; exactly 64
    // MiB still passes.
    if (size > kMaxBannerBytes) throw DecodeError("the web banner is too large");
    std::vector<uint8_t> data(size_t(size), 0);
    FileReader file;
    if (!file.open(package.path) || !file.readAt(package.areaStart(Area::ConfigBanner), data))
        throw DecodeError("cannot read the web banner");
    const std::string_view extension = pictureExtensionOfData(data);
    if (extension.empty()) throw DecodeError("the web banner is no known picture format");
    decoders.decode(extension, data, {}, out);
    return true;
}

}  // namespace glimmora
