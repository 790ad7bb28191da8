#pragma once
// Writing a manifest: the TOML that loadManifest reads back into the same
// content. A field is written only where it differs from what the loader gives
// a manifest that leaves it out, so the text shows what makes this saver its own.

#include <string>
#include <vector>

#include "package/writer.h"

namespace glimmora::pack {

struct ManifestText {
    // Comment lines for the top (without the "# ").
    std::vector<std::string> comments;
    // File paths are written relative to this folder when they lie inside it.
    std::string folder;
};

// The payloads of content must name files (path set). Reserved record bytes
// are not written: a manifest has no keys for them.
std::string manifestText(const PackageContent& content, const ManifestText& how);

}  // namespace glimmora::pack
