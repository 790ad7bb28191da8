#pragma once
// Writing a content package: the authoring side of the format. The package is
// appended to whatever the output file already holds (a copy of the player), so
// its start P is the output's size when writing begins.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "package/format.h"

namespace glimmora {

// The bytes of one piece: read from a file when path is set, else taken from bytes.
struct Payload {
    std::string path;
    std::vector<uint8_t> bytes;
    bool compress = true;  // as a zlib stream (StoredSize > 0), or stored as is

    bool isEmpty() const { return path.empty() && bytes.empty(); }
};

template <typename Record>
struct PackagedPiece {
    Record record;  // Offset, Size and StoredSize are filled in by the writer
    Payload data;
};

struct PackageContent {
    // Settings defaults and flags; counts, sizes and area sizes are filled in by the writer.
    PackageHeader header;
    PackageTexts texts;
    std::vector<PackagedPiece<ItemRecord>> items;
    std::vector<PackagedPiece<MaskRecord>> masks;
    std::vector<PackagedPiece<SoundRecord>> sounds;
    std::vector<PackagedPiece<MelodyRecord>> melodies;
    Payload preview;       // always stored (an uncompressed BMP)
    Payload configBanner;  // always stored
    Payload exitBanner;    // always compressed
    Payload logo;          // always compressed
    Payload backdrop;      // always compressed
};

// Called with the payload bytes consumed so far and the total to consume.
using WriteProgress = std::function<void(int64_t done, int64_t total)>;

struct WriteResult {
    bool ok = false;
    std::string error;
    PackageHeader header;  // as written
};

// Appends the package to the open file descriptor fd, whose current end is P.
WriteResult writePackage(int fd, const PackageContent& content, const WriteProgress& progress = {});

}  // namespace glimmora
