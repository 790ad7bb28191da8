#pragma once
// What a file in a folder of photos becomes in a saver, by its extension (any
// letter case), and whether its bytes look like what the extension promises.
// The check reads the start and the end of a file only: a damaged picture is
// left out of the saver without decoding it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace glimmora::pack {

enum class FolderFileKind { Picture, Clip, Melody, Unsupported };

struct FolderFileType {
    std::string_view extension;  // lower case, with the dot
    FolderFileKind kind;
    bool compress;  // worth a zlib stream: false for formats already compressed
    // The first bytes the format starts with (any of them, '|' between), empty
    // when the format has no fixed start worth checking.
    std::string_view signatures;
    // The last bytes of a complete file, when the format ends with fixed bytes;
    // they may be followed by a little padding (see kTrailerSearch).
    std::string_view trailer;
};

// The type of a file name's extension; Unsupported (with an empty extension)
// when the player plays no such file.
const FolderFileType& folderFileType(std::string_view fileName);

// How far from the end a trailer may sit: cameras and editors append a little
// data after the end of a JPEG or PNG.
inline constexpr size_t kTrailerSearch = 64 * 1024;

// Why the file's bytes cannot be what its type says ("not a PNG file", "cut
// short: no end-of-picture marker"), nothing when they can. head is the
// file's start, tail its last bytes (up to kTrailerSearch; the same bytes as
// head for a small file).
std::optional<std::string> damageOf(const FolderFileType& type, std::span<const uint8_t> head,
                                    std::span<const uint8_t> tail);

}  // namespace glimmora::pack
