#pragma once
// Copying one piece of a package into a file of its own, inflating it on the way
// when it is compressed. Decoders and media players only ever see such files.

#include <cstdint>
#include <functional>
#include <string>

#include "package/package.h"

namespace glimmora {

struct ExtractRequest {
    std::string source;       // the file holding the package
    std::string target;       // the file to create (replaced when it exists)
    bool compressed = false;  // a zlib stream of storedSize bytes inflating to size bytes
    int64_t offset = 0;       // absolute position in the source
    int64_t storedSize = 0;
    int64_t size = 0;  // stored: 0 copies to the end of the source
};

// Progress callback: bytes written so far (for a progress bar); may be empty.
// It may throw to give the extraction up: the exception passes through
// Extract, which leaves no target behind.
using ExtractProgress = std::function<void(int64_t written)>;

// True when the target was written completely. Failures leave the target missing,
// empty or partly written; the player's callers ignore the result and find out
// when they decode or play the file, as with any bad item.
bool Extract(const ExtractRequest& request, const ExtractProgress& progress = {});

// Requests for the pieces of a package, as the player makes them.
ExtractRequest itemRequest(const Package& package, const ItemRecord& item, std::string target);
ExtractRequest maskRequest(const Package& package, const MaskRecord& mask, std::string target);
ExtractRequest soundRequest(const Package& package, const SoundRecord& sound, std::string target);
ExtractRequest melodyRequest(const Package& package, const MelodyRecord& melody,
                             std::string target);
ExtractRequest previewRequest(const Package& package, std::string target);
ExtractRequest logoRequest(const Package& package, std::string target);
ExtractRequest backdropRequest(const Package& package, std::string target);
ExtractRequest exitBannerRequest(const Package& package, std::string target);

}  // namespace glimmora
