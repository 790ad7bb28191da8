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

// Where the bytes of item `index` come from when the writer reaches it: the
// caller may still be making them (a picture being turned upright on another
// thread) while the items before it are written. Given the item's planned
// payload, which the progress total counts; without a source, that payload.
using ItemSource = std::function<Payload(size_t index, const Payload& planned)>;

// Appends the package to the open file descriptor fd, whose current end is P.
WriteResult writePackage(int fd, const PackageContent& content, const WriteProgress& progress = {},
                         const ItemSource& itemSource = {});

}  // namespace glimmora
