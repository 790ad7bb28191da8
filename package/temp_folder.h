#pragma once
// The private folder where extracted items live while the player uses them, and
// the fixed file names of each kind of content inside it.

#include <string>
#include <string_view>

namespace glimmora {

// This process's folder "run-<pid>" in the per-user folder "glimmora-<uid>" under
// $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp; both created with mode 0700 and
// checked to be real folders owned by the user (not symlinks, not group- or
// world-accessible). Ends with '/'. The run folder is removed with its files
// when the process ends, and those of processes that died are removed by the
// next run. Throws
// std::runtime_error when no such folder can be had: extracting into a folder
// another user controls would hand them the player's files.
std::string TempFolder();

// Fixed file names, joined with a package extension where the kind has one.
inline constexpr std::string_view kItemFilePrefix = "SSIMG";       // + item Ext
inline constexpr std::string_view kNextItemFilePrefix = "SSNEXT";  // + item Ext, decoded ahead
inline constexpr std::string_view kMaskFilePrefix = "SSMASK";      // + .bmp / .png / .gif
inline constexpr std::string_view kItemSoundFilePrefix = "SSSnd";  // + SoundExt
inline constexpr std::string_view kMelodyFilePrefix = "SSSND";     // + melody Ext
inline constexpr std::string_view kBackdropFilePrefix = "SSBG";    // + BackdropPictureExt
inline constexpr std::string_view kLogoFilePrefix = "SSLG";        // + LogoExt
inline constexpr std::string_view kExitBannerFilePrefix = "SSEB";  // + ExitBannerExt
inline constexpr std::string_view kPreviewFileName = "SSIMG.BMP";
inline constexpr std::string_view kWallpaperFilePrefix = "SSWIMG";  // + item Ext
inline constexpr std::string_view kDataFileName = "SSDATA.DAT";

// The mask file name for a MaskType: 0 BMP, 1 PNG, anything else GIF.
std::string_view maskFileName(int maskType);

// TempFolder() + name; the name must be one of the fixed names above plus an
// extension from the package. Characters that could leave the folder ('/', NUL)
// are replaced, so a crafted extension cannot point anywhere else.
std::string tempFilePath(std::string_view prefix, std::string_view extension = {});

}  // namespace glimmora
