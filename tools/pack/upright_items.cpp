#include "tools/pack/upright_items.h"

#include "picture/jpeg_decoder.h"
#include "tools/pack/exif_orientation.h"
#include "tools/pack/file_bytes.h"
#include "tools/pack/jpeg_upright.h"
#include "tools/pack/picture_facts.h"

namespace glimmora::pack {

std::vector<std::string> turnItemsUpright(Manifest& manifest, const ScratchFolder& scratch) {
    std::vector<std::string> notes;
    auto& items = manifest.content.items;
    for (size_t i = 0; i < items.size(); ++i) {
        Payload& data = items[i].data;
        const bool kept = i < manifest.keepOrientation.size() && manifest.keepOrientation[i];
        if (kept || data.path.empty() || !isJpegExtension(items[i].record.Ext)) continue;
        // The orientation sits in the header: only a picture that needs turning
        // is read whole.
        std::vector<uint8_t> bytes;
        if (!readFileHead(data.path, kPictureHeadBytes, bytes) ||
            exifOrientation(bytes) == kUprightOrientation)
            continue;
        if (!readFileBytes(data.path, bytes)) continue;
        UprightJpeg upright = turnUpright(bytes);
        const std::string item = "item " + std::to_string(i) + " (" + data.path + "): ";
        const std::string orientation =
            "EXIF orientation " + std::to_string(upright.orientation) + ", ";
        const std::string size =
            std::to_string(upright.width) + "x" + std::to_string(upright.height);
        switch (upright.outcome) {
            case UprightOutcome::AsStored:
                continue;
            case UprightOutcome::Failed:
                notes.push_back(item + orientation + "kept as stored: " + upright.error);
                continue;
            case UprightOutcome::Turned:
                notes.push_back(item + orientation +
                                std::string(orientationTurn(upright.orientation)) + " to " + size);
                break;
            case UprightOutcome::Trimmed:
                notes.push_back(
                    item + orientation + std::string(orientationTurn(upright.orientation)) +
                    " to " + size + ", trimmed: the partial blocks at the edge of the stored " +
                    std::to_string(upright.storedWidth) + "x" +
                    std::to_string(upright.storedHeight) + " picture cannot turn losslessly");
                break;
        }
        // Written out, the turned pictures of a large show do not all wait in memory.
        const std::string copy = scratch.file("item" + std::to_string(i) + items[i].record.Ext);
        if (scratch.ok() && writeFileBytes(copy, upright.bytes)) {
            data.path = copy;
        } else {
            data.path.clear();
            data.bytes = std::move(upright.bytes);
        }
    }
    return notes;
}

}  // namespace glimmora::pack
