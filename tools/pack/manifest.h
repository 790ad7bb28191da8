#pragma once
// The package writer's manifest: a TOML file naming the header fields and texts
// by their package names, the files of the show, and one table per item, mask,
// sound and melody. Paths are relative to the manifest.

#include <string>
#include <string_view>
#include <vector>

#include "package/writer.h"

namespace glimmora::pack {

struct Manifest {
    bool ok = false;
    std::string error;  // names the key or file at fault
    PackageContent content;
    // Per item: keep_orientation = true packages the picture as stored, without
    // turning it upright by its EXIF orientation.
    std::vector<bool> keepOrientation;
};

Manifest loadManifest(const std::string& path);

// The settings a manifest that leaves them out gets: the configuration dialog's
// design state.
void setManifestDefaults(PackageHeader& header);

// Fields the writer computes from the files (sizes, counts, offsets, extensions),
// which a manifest cannot set.
bool isComputedField(std::string_view name);

}  // namespace glimmora::pack
