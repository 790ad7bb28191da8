#pragma once
// A saver's manifest made from a folder of photos: every picture and clip the
// player shows, in the order they were taken, the sound files as melodies,
// captions from the pictures' own titles, the saver named after the folder.
// Files that cannot go in are listed with the reason, never silently dropped.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/pack/manifest.h"

namespace glimmora::pack {

// The few choices people make; what is not chosen comes from the manifest
// defaults.
struct FolderShowChoices {
    std::optional<int32_t> seconds;       // per picture, 1..3600
    std::optional<int32_t> displayOrder;  // 0 sequence, 1 random, 2 shuffle
    std::optional<std::string> effects;   // the effect set, one byte per effect
    bool captions = true;                 // from the pictures' titles
    std::optional<std::string> name;      // SaverName (UTF-8), else the folder's name
};

struct LeftOutFile {
    std::string name;    // the file's name in the folder
    std::string reason;  // "empty", "cannot be read: ...", "not a PNG file", ...
};

struct FolderShow {
    bool ok = false;
    std::string error;  // the folder cannot be listed
    Manifest manifest;  // paths absolute; ok set
    std::vector<LeftOutFile> leftOut;
    int pictures = 0, clips = 0, melodies = 0, captions = 0;
    int64_t bytes = 0;  // of the files that go in
    // Items whose capture time came from the file's time (no EXIF date).
    int datedByFileTime = 0;
};

FolderShow showFromFolder(const std::string& folder, const FolderShowChoices& choices);

// Lines for the author: what went in (counts, size, one pass's duration) and
// each file left out with its reason.
std::vector<std::string> folderShowSummary(const FolderShow& show);

// The effect set of --effects: "all", or numbers 1..120 separated by commas;
// nothing when the text is neither.
std::optional<std::string> parseEffectList(const std::string& text);
// --order: 0, 1, 2 or sequence, random, shuffle.
std::optional<int32_t> parseDisplayOrder(const std::string& text);

}  // namespace glimmora::pack
