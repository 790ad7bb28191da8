#pragma once
// The preview picture: the one fixed picture a saver shows in the small preview
// window of the display settings. The package carries it as a BMP, stored
// unpacked in its own area; the window stretches it over its whole client area.

#include <string>

#include "picture/picture_decoder.h"

namespace glimmora {

// Reads the package trailer at the end of programPath and, when the package has
// a preview picture (PreviewSize above 0), extracts it to the private temporary
// folder as "SSIMG.BMP", decodes it by that name's extension and deletes the file
// again. Returns false, with nothing decoded, when the file carries no package
// (too short for a trailer, or a wrong magic) or no preview picture: the preview
// window then stays black. Throws DecodeError when the program file cannot be
// opened or the picture cannot be extracted or decoded; the file is closed and
// the temporary file deleted on every way out.
bool loadPreviewPicture(const std::string& programPath, const PictureDecoderRegistry& decoders,
                        DecodedPicture& out);

}  // namespace glimmora
