#pragma once
// The build step that shows camera pictures upright: every JPEG item whose EXIF
// orientation is not 1 is replaced by its losslessly turned copy before it is
// packaged, unless its manifest table says keep_orientation = true. The package
// holds no trace of it; the author reads what happened in the notes.

#include <string>
#include <vector>

#include "tools/pack/manifest.h"
#include "tools/pack/scratch_folder.h"

namespace glimmora::pack {

// Turns the manifest's JPEG items upright: a turned item's payload becomes its
// upright copy in the scratch folder (in memory when it cannot be written there),
// so the folder must outlive the package writing. Returns one note per item
// turned, trimmed, or left as stored because it could not be turned. A file that
// cannot be read is left to the package writer, which names it.
std::vector<std::string> turnItemsUpright(Manifest& manifest, const ScratchFolder& scratch);

}  // namespace glimmora::pack
