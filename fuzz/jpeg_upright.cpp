// Fuzzes the lossless upright transform of JPEG files: any bytes must give a
// clean outcome (as stored, turned, trimmed or failed with a reason), never a
// crash; a turned picture must be a JPEG that asks for no further turn and
// whose size is the stored one, turned.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tools/pack/exif_orientation.h"
#include "tools/pack/jpeg_upright.h"

using namespace glimmora::pack;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const UprightJpeg upright = turnUpright(std::span(data, size));
    switch (upright.outcome) {
        case UprightOutcome::AsStored:
            if (!upright.bytes.empty()) std::abort();
            break;
        case UprightOutcome::Failed:
            if (upright.error.empty()) std::abort();
            break;
        case UprightOutcome::Turned:
        case UprightOutcome::Trimmed: {
            if (upright.bytes.empty() || upright.width <= 0 || upright.height <= 0) std::abort();
            if (exifOrientation(upright.bytes) != kUprightOrientation) std::abort();
            // Orientations 5..8 swap the sides; trimming only takes edge pixels.
            const bool swapped = upright.orientation >= 5;
            const int wide = swapped ? upright.storedHeight : upright.storedWidth;
            const int high = swapped ? upright.storedWidth : upright.storedHeight;
            if (upright.width > wide || upright.height > high) std::abort();
            if (upright.outcome == UprightOutcome::Turned &&
                (upright.width != wide || upright.height != high))
                std::abort();
            break;
        }
    }
    return 0;
}
