/*
 * Writes one picture item of a package to the wallpaper file and asks the desktop to show it.
 * SetCurrentImageAsWallpaper picks the item, extracts it to a temporary file, has it copied or
 * decoded into place, deletes the temporary file and only then calls the desktop. Failures on the
 * way come back as a text in the result. drawWallpaper is separate and paints a picture that is
 * already decoded.
 */
#include "desktop/wallpaper.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/blit.h"
#include "core/stretch.h"
#include "package/extract.h"
#include "package/temp_folder.h"
#include "picture/bmp_file_writer.h"

namespace glimmora {

namespace {

std::string lowerCase(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Copies source over target through a file beside target, so that target is
// either the old file or the complete new one.
bool copyWhole(const std::string& source, const std::string& target, std::string* error) {
    // The partial file shares the target's folder, so the rename stays within one file system and
    // replaces the target in one step.
    const std::string partial = target + ".part";
    std::error_code failure;
    std::filesystem::copy_file(source, partial, std::filesystem::copy_options::overwrite_existing,
                               failure);
    // The rename runs only after a complete copy, and failure then holds the error of whichever
    // step went wrong.
    if (!failure) std::filesystem::rename(partial, target, failure);
    if (!failure) return true;
    // The cleanup has its own error code, so that the message below still reports the first
    // failure.
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    *error = "Cannot write " + target + ": " + failure.message();
    return false;
}

// Steps after the notice; the temporary file is the caller's to delete.
bool writeWallpaperFile(const WallpaperRequest& request, const ItemRecord& item,
                        const std::string& temporary, std::string* error) {
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(request.wallpaperFile).parent_path(),
                                        failure);
    if (failure) {
        *error = "Cannot create the folder of " + request.wallpaperFile + ": " + failure.message();
        return false;
    }
    // A failed extraction leaves a missing or short file, which the decoder reports.
    Extract(itemRequest(request.package, item, temporary));
    // The extension is compared in lower case, so ".BMP" is also copied byte for byte instead of
    // being decoded.
    if (lowerCase(std::filesystem::path(temporary).extension().string()) == ".bmp")
        return copyWhole(temporary, request.wallpaperFile, error);
    DecodedPicture picture;
    // A decoder's exception ends here as a false return, so the caller still reaches its deletion
    // of the temporary file.
    try {
        request.decoders.decodeFile(temporary, {}, picture);
    } catch (const std::exception& decodeError) {
        *error = std::string("The picture cannot be read: ") + decodeError.what();
        return false;
    }
    return writeBmpFile(request.wallpaperFile, picture.bitmap, error);
}

}  // namespace

std::string wallpaperFilePath(const char* xdgDataHome, const char* home) {
    std::string folder;
    // The null test guards the first character's read. An empty or relative value falls to the
    // home branch, where a missing home gives "/.local/share".
    if (xdgDataHome && xdgDataHome[0] == '/')
        folder = xdgDataHome;
    else
        folder = std::string(home && *home ? home : "") + "/.local/share";
    return folder + "/glimmora/" + kWallpaperFileName;
}

WallpaperResult SetCurrentImageAsWallpaper(const WallpaperRequest& request) {
    WallpaperResult result;
    const int32_t index = request.currentPictureIndex;
    // The negative test comes before the cast, since -1 as size_t would be a huge index. The
    // result is still NoPicture, and no notice has been shown.
    if (index < 0 || size_t(index) >= request.package.items.size()) return result;
    if (request.showNotice) request.showNotice();
    const ItemRecord& item = request.package.items[size_t(index)];

    std::string temporary;
    try {
        temporary = tempFilePath(kWallpaperFilePrefix, item.Ext);
    } catch (const std::runtime_error& noFolder) {
        return {WallpaperOutcome::Failed, noFolder.what()};
    }
    std::string error;
    const bool written = writeWallpaperFile(request, item, temporary, &error);
    std::error_code ignored;
    // Deleting before looking at written covers success and failure with one call; the desktop is
    // given wallpaperFile, not this file.
    std::filesystem::remove(temporary, ignored);
    if (!written) return {WallpaperOutcome::Failed, error};

    // By now the new file is in place, so a refusal by the desktop reports Failed but does not
    // bring the earlier file back.
    if (!request.desktop.apply(request.wallpaperFile, wallpaperStyleFor(request.Stretch), &error))
        return {WallpaperOutcome::Failed, "The desktop did not take the wallpaper: " + error};
    result.outcome = WallpaperOutcome::Set;
    return result;
}

void drawWallpaper(const Bitmap32& picture, WallpaperStyle style, Bitmap32& screen) {
    screen.fill(kOpaqueBlack);
    if (style == WallpaperStyle::Stretched)
        stretchBilinear(screen, screen.bounds(), picture);
    else
        copyAt(screen, (screen.width() - picture.width()) / 2,
               (screen.height() - picture.height()) / 2, picture);
    // Sets the top byte of each pixel to 0xFF and keeps the other three: 0x00123456 becomes
    // 0xFF123456, whatever the picture brought along.
    for (size_t i = 0; i < screen.pixelCount(); ++i) screen.bits()[i] |= 0xFF000000u;
}

}  // namespace glimmora
