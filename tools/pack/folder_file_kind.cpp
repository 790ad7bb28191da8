/*
 * Maps a file name to a row of a fixed table and compares a file's first and last bytes with what
 * that row promises. folderFileType comes first; damageOf then takes the row it returned together
 * with the bytes the caller has read, so nothing here opens a file. Signatures that contain zero
 * bytes carry the sv suffix in the table, because a plain literal would end at its first zero.
 */
#include "tools/pack/folder_file_kind.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace glimmora::pack {

namespace {

using std::string_view_literals::operator""sv;

// The player's picture and clip extensions, and the melodies it plays.
const std::array<FolderFileType, 25> kTypes = {{
    {".jpg", FolderFileKind::Picture, false, "\xFF\xD8\xFF", "\xFF\xD9"},
    {".jpeg", FolderFileKind::Picture, false, "\xFF\xD8\xFF", "\xFF\xD9"},
    {".jpe", FolderFileKind::Picture, false, "\xFF\xD8\xFF", "\xFF\xD9"},
    {".jfif", FolderFileKind::Picture, false, "\xFF\xD8\xFF", "\xFF\xD9"},
    {".png", FolderFileKind::Picture, false, "\x89PNG\r\n\x1A\n", "IEND\xAE\x42\x60\x82"},
    {".gif", FolderFileKind::Picture, false, "GIF87a|GIF89a", ";"},
    {".bmp", FolderFileKind::Picture, true, "BM", ""},
    {".dib", FolderFileKind::Picture, true, "BM", ""},
    {".rle", FolderFileKind::Picture, true, "BM", ""},
    {".ico", FolderFileKind::Picture, true, "\0\0\1\0"sv, ""},
    {".tif", FolderFileKind::Picture, true, "II*\0|MM\0*"sv, ""},
    {".tiff", FolderFileKind::Picture, true, "II*\0|MM\0*"sv, ""},
    {".fax", FolderFileKind::Picture, true, "II*\0|MM\0*"sv, ""},
    {".asf", FolderFileKind::Clip, false, "", ""},
    {".wmv", FolderFileKind::Clip, false, "", ""},
    {".avi", FolderFileKind::Clip, false, "RIFF", ""},
    {".mpeg", FolderFileKind::Clip, false, "", ""},
    {".mpg", FolderFileKind::Clip, false, "", ""},
    {".mp4", FolderFileKind::Clip, false, "", ""},
    {".webm", FolderFileKind::Clip, false, "\x1A\x45\xDF\xA3", ""},
    {".mid", FolderFileKind::Melody, true, "MThd|RIFF", ""},
    {".midi", FolderFileKind::Melody, true, "MThd|RIFF", ""},
    {".mp3", FolderFileKind::Melody, false, "", ""},
    {".ogg", FolderFileKind::Melody, false, "OggS", ""},
    {".wav", FolderFileKind::Melody, true, "RIFF", ""},
}};

// Returned for names without a match, so callers always get a valid reference and test its kind.
const FolderFileType kUnsupported{"", FolderFileKind::Unsupported, false, "", ""};

bool startsWith(std::span<const uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](char a, uint8_t b) { return uint8_t(a) == b; });
}

// Tries the alternatives between the bars in turn. For "GIF87a|GIF89a" the first bar is at 6, so
// bytes 0 to 5 are compared, then the search resumes at 7. With no further bar, bar - at is huge
// and substr takes the rest.
bool startsWithAny(std::span<const uint8_t> bytes, std::string_view signatures) {
    for (size_t at = 0;;) {
        const size_t bar = signatures.find('|', at);
        if (startsWith(bytes, signatures.substr(at, bar - at))) return true;
        if (bar == std::string_view::npos) return false;
        at = bar + 1;
    }
}

bool contains(std::span<const uint8_t> bytes, std::string_view needle) {
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    return std::string_view(begin, bytes.size()).find(needle) != std::string_view::npos;
}

}  // namespace

const FolderFileType& folderFileType(std::string_view fileName) {
    const size_t dot = fileName.find_last_of('.');
    // A name whose only dot comes first, such as ".jpg", has no extension here.
    if (dot == std::string_view::npos || dot == 0) return kUnsupported;
    std::string extension(fileName.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const auto found = std::find_if(kTypes.begin(), kTypes.end(), [&](const FolderFileType& t) {
        return t.extension == extension;
    });
    // The reference points into static data, so callers may keep its address.
    return found == kTypes.end() ? kUnsupported : *found;
}

std::optional<std::string> damageOf(const FolderFileType& type, std::span<const uint8_t> head,
                                    std::span<const uint8_t> tail) {
    // Needs a row with an extension: substr(1) throws on the empty one of kUnsupported, so callers
    // must drop unsupported files first.
    std::string name(type.extension.substr(1));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (!type.signatures.empty() && !startsWithAny(head, type.signatures))
        return "not a " + name + " file";
    // The marker may sit anywhere in tail, which is how data appended after the end of a picture
    // is tolerated. An empty trailer skips the check.
    if (!type.trailer.empty() && !contains(tail, type.trailer))
        return "damaged: the " + name + " file is cut short (no end marker)";
    return std::nullopt;
}

}  // namespace glimmora::pack
