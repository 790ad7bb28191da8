/*
 * Turns a saver package back into a folder of separate files plus a manifest that describes them.
 * unpackSaver reads the package, takes a new or empty folder, writes each stored piece through
 * Unpacker and pairs its record with the written file's path in a PackageContent, from which the
 * manifest text is made. The manifest comes last, so it is only written once the pieces it names
 * have been extracted. Failures travel as exceptions to the single catch in unpackSaver and come
 * back as text; details that a rebuild would lose are collected as notes and do not stop the work.
 */
#include "tools/pack/unpack.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "package/extract.h"
#include "package/file_reader.h"
#include "package/reader.h"
#include "package/writer.h"
#include "picture/config_banner.h"
#include "tools/pack/file_bytes.h"
#include "tools/pack/manifest_writer.h"

namespace glimmora::pack {

namespace {

// Caught as std::exception in unpackSaver, so its message is what the caller reads as the error.
struct UnpackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* kManifestName = "saver.toml";

// A path that cannot be opened as a folder, such as a plain file, counts as not empty and is
// therefore refused. Hidden files count as content; only the two dot entries are skipped.
bool isEmptyFolder(const std::string& folder) {
    // The deleter closes the directory on each return path and is not called for a null handle.
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(folder.c_str()), closedir);
    if (!directory) return false;
    while (const dirent* entry = readdir(directory.get()))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            return false;
    return true;
}

// A record's extension as a file name's ending: a dot and letters or digits.
// Anything else in it (a slash from a hostile package) never reaches a path.
bool isPlainExtension(const std::string& extension) {
    // The minimum of two characters refuses a lone dot. ".jpg" passes; "jpg", ".tar.gz" and an
    // empty extension do not. The lambda takes unsigned char because isalnum is undefined for
    // negative values.
    return extension.size() >= 2 && extension[0] == '.' &&
           std::all_of(extension.begin() + 1, extension.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// "picture-007.jpg": the index with at least three digits.
std::string pieceName(const char* kind, size_t index, const std::string& extension) {
    std::string number = std::to_string(index);
    // 7 becomes "007", while 1234 stays as it is. Without the size check the unsigned subtraction
    // would wrap for numbers longer than three digits.
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    return std::string(kind) + "-" + number + extension;
}

// Keeps a reference to the caller's notes, which must outlive this object.
class Unpacker {
  public:
    Unpacker(std::string folder, std::vector<std::string>& notes)
        : folder_(std::move(folder)), notes_(notes) {}

    // Writes the piece to the request's target and returns a payload that names the file instead
    // of holding its bytes, as manifestText requires. The compressed flag does not affect the
    // extraction; it is only recorded in the payload.
    Payload extract(const ExtractRequest& request, bool compressed) {
        if (!Extract(request)) throw UnpackError("cannot write " + request.target);
        Payload payload;
        payload.path = request.target;
        payload.compress = compressed;
        return payload;
    }

    // A piece named by its record's extension, or by fallback where that
    // extension cannot name a file.
    std::string target(const char* kind, size_t index, const std::string& extension,
                       const std::string& fallback) {
        // Only chooses the path and writes nothing: kind "sound", index 2 and ".wav" give
        // "sound-002.wav" inside the folder. An empty extension takes the fallback too, and leaves
        // a note.
        if (isPlainExtension(extension)) return folder_ + "/" + pieceName(kind, index, extension);
        notes_.push_back(std::string(kind) + " " + std::to_string(index) + ": the extension \"" +
                         extension + "\" cannot name a file; written as " + fallback +
                         ", which a rebuilt package records");
        return folder_ + "/" + pieceName(kind, index, fallback);
    }

  private:
    std::string folder_;
    std::vector<std::string>& notes_;
};

template <typename Record>
bool hasReservedBytes(const std::vector<Record>& records) {
    for (const Record& record : records)
        if (std::any_of(record.Reserved17.begin(), record.Reserved17.end(),
                        [](uint8_t b) { return b != 0; }))
            return true;
    return false;
}

}  // namespace

Unpacked unpackSaver(const std::string& saver, const std::string& folder) {
    Unpacked result;
    try {
        Package package;
        // Reading comes before the folder is made, so a package that cannot be read leaves no new
        // folder behind.
        const ReadResult read = readPackage(saver, ReadMode::Full, package);
        if (!read.ok) throw UnpackError(saver + ": " + read.error);
        // An existing folder is accepted only when empty, so extracted pieces cannot overwrite
        // files that were already there.
        if (mkdir(folder.c_str(), 0755) != 0 && !(errno == EEXIST && isEmptyFolder(folder)))
            throw UnpackError(errno == EEXIST
                                  ? folder + " exists and is not an empty folder"
                                  : "cannot create " + folder + ": " + std::strerror(errno));
        Unpacker unpacker(folder, result.notes);
        PackageContent content;
        content.header = package.header;
        content.texts = package.texts;

        for (size_t i = 0; i < package.items.size(); ++i) {
            const ItemRecord& record = package.items[i];
            PackagedPiece<ItemRecord> piece{record, {}};
            const std::string file = unpacker.target("item", i, record.Ext, ".bin");
            // A stored size above 0 is taken as the sign that the package holds the piece
            // compressed; the masks, sounds and melodies below follow the same rule.
            piece.data =
                unpacker.extract(itemRequest(package, record, file), record.StoredSize > 0);
            content.items.push_back(std::move(piece));
        }
        static constexpr std::array<const char*, 3> kMaskExtensions = {".bmp", ".png", ".gif"};
        for (size_t i = 0; i < package.masks.size(); ++i) {
            const MaskRecord& record = package.masks[i];
            // Type 0 gives .bmp, 1 gives .png, and 2 or anything larger gives .gif; the clamp
            // keeps the index inside the array.
            const char* extension = kMaskExtensions[std::min<size_t>(record.MaskType, 2)];
            const std::string file = unpacker.target("mask", i, extension, extension);
            content.masks.push_back({record, unpacker.extract(maskRequest(package, record, file),
                                                              record.StoredSize > 0)});
        }
        for (size_t i = 0; i < package.sounds.size(); ++i) {
            const SoundRecord& record = package.sounds[i];
            const std::string file = unpacker.target("sound", i, record.SoundExt, ".bin");
            content.sounds.push_back({record, unpacker.extract(soundRequest(package, record, file),
                                                               record.StoredSize > 0)});
        }
        for (size_t i = 0; i < package.melodies.size(); ++i) {
            const MelodyRecord& record = package.melodies[i];
            const std::string file = unpacker.target("melody", i, record.Ext, ".bin");
            content.melodies.push_back(
                {record,
                 unpacker.extract(melodyRequest(package, record, file), record.StoredSize > 0)});
        }
        const PackageHeader& h = package.header;
        // Here and for the header's other pieces, a size of 0 means there is nothing to extract,
        // and the payload in content keeps its initial state.
        if (h.PreviewSize > 0)
            content.preview =
                unpacker.extract(previewRequest(package, folder + "/preview.bmp"), false);
        // Unlike Unpacker::target, this falls back to .bin without a note; the loop over the three
        // header extensions further down adds it.
        auto named = [&](const char* name, const std::string& extension) {
            return folder + "/" + name + (isPlainExtension(extension) ? extension : ".bin");
        };
        // The stored size is itself the test for presence here, so a logo, backdrop or exit banner
        // that exists is always marked compressed.
        if (h.LogoStoredSize > 0)
            content.logo = unpacker.extract(logoRequest(package, named("logo", h.LogoExt)), true);
        if (h.BackdropPictureStoredSize > 0)
            content.backdrop = unpacker.extract(
                backdropRequest(package, named("backdrop", h.BackdropPictureExt)), true);
        if (h.ExitBannerStoredSize > 0)
            content.exitBanner = unpacker.extract(
                exitBannerRequest(package, named("exit-banner", h.ExitBannerExt)), true);
        if (h.ConfigBannerSize > 0) {
            // The web banner has no extension of its own: its first bytes say what it is.
            ExtractRequest request;
            request.source = package.path;
            request.offset = package.areaStart(Area::ConfigBanner);
            request.size = h.ConfigBannerSize;
            request.target = folder + "/config-banner.bin";
            Payload banner = unpacker.extract(request, false);
            FileReader reader(banner.path);
            // A banner shorter than 16 bytes gets a buffer of its own size.
            std::vector<uint8_t> start(size_t(std::min<int64_t>(16, reader.size())));
            if (reader.isOpen() && reader.readAt(0, start)) {
                const std::string_view extension = pictureExtensionOfData(start);
                if (!extension.empty()) {
                    const std::string renamed = folder + "/config-banner." + std::string(extension);
                    // The path changes only if the rename succeeds; otherwise the manifest goes on
                    // naming the .bin file, which still exists.
                    if (std::rename(banner.path.c_str(), renamed.c_str()) == 0)
                        banner.path = renamed;
                }
            }
            content.configBanner = banner;
        }
        // An empty extension gets no note here, although its piece, if present, was also written
        // as .bin.
        for (const std::string& extension : {h.LogoExt, h.BackdropPictureExt, h.ExitBannerExt})
            if (!extension.empty() && !isPlainExtension(extension))
                result.notes.push_back("the extension \"" + extension +
                                       "\" cannot name a file; a rebuilt package records .bin");
        if (hasReservedBytes(package.items) || hasReservedBytes(package.melodies) ||
            std::any_of(h.Reserved151.begin(), h.Reserved151.end(), [](uint8_t b) { return b; }))
            result.notes.push_back(
                "reserved bytes of the package are not 0; a manifest cannot set them and a "
                "rebuilt package has zeros there");

        ManifestText how;
        how.folder = folder;
        how.comments = {
            "Unpacked by glimmora-pack from " + saver + ".",
            "glimmora-pack build " + folder + "/" + kManifestName + " -o SAVER builds it again."};
        const std::string text = manifestText(content, how);
        result.manifest = folder + "/" + kManifestName;
        if (!writeFileBytes(result.manifest, std::vector<uint8_t>(text.begin(), text.end())))
            throw UnpackError("cannot write " + result.manifest);
        // Set only after the manifest has been written.
        result.ok = true;
    } catch (const std::exception& error) {
        // Files written before the failure stay in the folder, so another run into it is refused
        // until it is emptied.
        result.error = error.what();
    }
    return result;
}

}  // namespace glimmora::pack
