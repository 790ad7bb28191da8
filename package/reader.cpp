/*
 * Loads a package backwards from the end of a file: the trailer gives the header, PackageSize
 * gives the start, and the summed area sizes give the position of the texts and tables. The first
 * step that fails ends the read with its own message. The caller's Package is filled along the
 * way, so its contents count only when ok is true.
 */
#include "package/reader.h"

#include <cstring>
#include <vector>

#include "package/file_reader.h"

namespace glimmora {

const char* const kPackageFailureMessage =
    "The screen saver can not run because of one of the following reasons:\r\n"
    "\r\n"
    "* The file is corrupted\r\n"
    "* Your computer is out of resources\r\n"
    "* Windows error";

namespace {

ReadResult failure(std::string what) {
    return {false, std::move(what)};
}

// Moves position past the text so that the next call finds the next one. Length bytes 44 and 1
// give 300 characters, and position advances by 302.
bool readText(const FileReader& file, int64_t& position, std::string& text) {
    uint8_t length[2];
    if (!file.readAt(position, length)) return false;
    const size_t n = size_t(length[0]) | size_t(length[1]) << 8;
    text.resize(n);
    if (n > 0 && !file.readAt(position + 2, {reinterpret_cast<uint8_t*>(text.data()), n}))
        return false;
    position += 2 + int64_t(n);
    return true;
}

// Reads count records of recordSize bytes from the start of an area. The count
// is checked against what the file can hold before anything is allocated.
template <typename Record, typename Decode>
bool readTable(const FileReader& file, int64_t areaStart, int32_t count, int recordSize,
               Decode decode, std::vector<Record>& records, std::string& error, const char* what) {
    if (count < 0) {
        error = std::string("negative ") + what + " count";
        return false;
    }
    // Multiplied in 64 bits, since a damaged count times 840 can exceed 32 bits. An area start
    // beyond the file makes the remaining size negative, so even a count of 0 fails.
    const int64_t bytes = int64_t(count) * recordSize;
    if (areaStart < 0 || bytes > file.size() - areaStart) {
        error = std::string(what) + " table runs past the end of the file";
        return false;
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(bytes));
    if (!file.readAt(areaStart, buffer)) {
        error = std::string("cannot read the ") + what + " table";
        return false;
    }
    records.clear();
    records.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        records.push_back(decode(
            std::span<const uint8_t>(buffer).subspan(size_t(i) * recordSize, size_t(recordSize))));
    return true;
}

}  // namespace

ReadResult readPackage(const std::string& path, ReadMode mode, Package& package) {
    FileReader file;
    if (!file.open(path)) return failure("cannot open " + path);
    package = Package{};
    package.path = path;
    package.fileSize = file.size();
    const int64_t F = file.size();

    // The header comes first and the magic takes the last 10 bytes. The length test runs before
    // the read, which keeps the read position from going negative.
    uint8_t trailer[kTrailerSize];
    if (F < kTrailerSize || !file.readAt(F - kTrailerSize, trailer))
        return failure("the file is too small to hold a package");
    if (std::memcmp(trailer + kHeaderSize, kPackageMagic, kMagicSize) != 0)
        return failure("the file holds no package (magic not found)");
    package.header = decodeHeader({trailer, size_t(kHeaderSize)});
    package.start = F - int64_t(package.header.PackageSize);
    // With F 10,000 and PackageSize 4,000 the package starts at 6,000. Negative sizes fail the
    // first test.
    if (package.header.PackageSize < kTrailerSize || package.start < 0)
        return failure("the package size does not fit the file");

    int64_t position = package.areaStart(Area::Texts);
    for (std::string& text : package.texts.text)
        if (!readText(file, position, text))
            return failure("the text block runs past the end of the file");

    // The tables stay empty here although the header counts may not be zero.
    if (mode == ReadMode::Configuration) return {true, {}};

    std::string error;
    const PackageHeader& h = package.header;
    if (!readTable(file, package.areaStart(Area::ItemTable), h.PictureCount, kItemRecordSize,
                   decodeItem, package.items, error, "item") ||
        !readTable(file, package.areaStart(Area::MaskTable), h.MaskCount, kMaskRecordSize,
                   decodeMask, package.masks, error, "mask") ||
        !readTable(file, package.areaStart(Area::SoundTable), h.EnterSoundCount, kSoundRecordSize,
                   decodeSound, package.sounds, error, "sound") ||
        !readTable(file, package.areaStart(Area::Melodies), h.MelodyCount, kMelodyRecordSize,
                   decodeMelody, package.melodies, error, "melody"))
        return failure(error);
    return {true, {}};
}

}  // namespace glimmora
