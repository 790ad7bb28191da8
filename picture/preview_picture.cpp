/*
 * Finds the package through the fixed-size trailer that ends the program file, then hands the
 * preview to the registry's decoder by way of a temporary file. The trailer is judged first, so a
 * program without a package or preview returns false before a temporary path is even asked for.
 * The decoder is picked by the temporary file's name.
 */
#include "picture/preview_picture.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "package/extract.h"
#include "package/file_reader.h"
#include "package/format.h"
#include "package/package.h"
#include "package/temp_folder.h"

namespace glimmora {

namespace {

// Deletes the extracted file however the decode ends.
struct RemoveOnExit {
    std::string path;
    ~RemoveOnExit() { std::remove(path.c_str()); }
};

}  // namespace

bool loadPreviewPicture(const std::string& programPath, const PictureDecoderRegistry& decoders,
                        DecodedPicture& out) {
    Package package;
    {
        // Only the trailer is read here; the file is closed at the end of this block.
        FileReader file;
        if (!file.open(programPath)) throw DecodeError("cannot open \"" + programPath + "\"");
        uint8_t trailer[kTrailerSize];
        if (file.size() < kTrailerSize || !file.readAt(file.size() - kTrailerSize, trailer))
            return false;
        if (std::memcmp(trailer + kHeaderSize, kPackageMagic, kMagicSize) != 0) return false;
        package.path = programPath;
        package.fileSize = file.size();
        package.header = decodeHeader({trailer, size_t(kHeaderSize)});
    }
    if (package.header.PreviewSize <= 0) return false;
    package.start = package.fileSize - package.header.PackageSize;
    // A PackageSize larger than the file makes start negative: 5000 in a file of 4000 gives -1000.
    if (package.header.PackageSize < kTrailerSize || package.start < 0)
        throw DecodeError("damaged package trailer");

    std::string path;
    try {
        path = tempFilePath(kPreviewFileName);
    } catch (const std::runtime_error& error) {
        throw DecodeError(error.what());
    }
    // Declared before the extraction, so that a partly written file goes too when Extract fails or
    // the decoder throws.
    const RemoveOnExit removal{path};
    if (!Extract(previewRequest(package, path)))
        throw DecodeError("cannot extract the preview picture");
    // The empty hint asks for the natural size.
    decoders.decodeFile(path, {}, out);
    return true;
}

}  // namespace glimmora
