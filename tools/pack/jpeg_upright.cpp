/*
 * Turns a JPEG upright in the compressed domain and reports how that went. turnUpright finds the
 * EXIF tag, looks up the transform in kTurns, checks the claimed size, and then tries a transform
 * that keeps every pixel before one that trims. The result is measured again to tell the two
 * apart, and its copied tag is reset last. One TurboJPEG handle serves all steps, which is why its
 * error text is fetched right after the call that failed.
 */
#include "tools/pack/jpeg_upright.h"

#include <turbojpeg.h>

#include <array>
#include <memory>
#include <string>

#include "picture/decode_limits.h"
#include "tools/pack/exif_orientation.h"

namespace glimmora::pack {

namespace {

// The words view string literals, so orientationTurn can hand them out without a lifetime to mind.
struct Turn {
    int operation;
    std::string_view words;
};

// By orientation 1..8: the transform that shows the stored pixels upright.
constexpr std::array<Turn, 9> kTurns = {{
    {TJXOP_NONE, "as stored"},
    {TJXOP_NONE, "as stored"},
    {TJXOP_HFLIP, "mirrored left to right"},
    {TJXOP_ROT180, "turned 180 degrees"},
    {TJXOP_VFLIP, "mirrored top to bottom"},
    {TJXOP_TRANSPOSE, "mirrored across the top-left diagonal"},
    {TJXOP_ROT90, "turned 90 degrees clockwise"},
    {TJXOP_TRANSVERSE, "mirrored across the top-right diagonal"},
    {TJXOP_ROT270, "turned 90 degrees anticlockwise"},
}};

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// TurboJPEG allocates the output itself, so it has to be released with tjFree and not with delete.
struct BufferFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

bool readSize(tjhandle handle, std::span<const uint8_t> jpeg, int& width, int& height) {
    // The call demands these two outputs; they are not used.
    int subsampling = 0, colourspace = 0;
    return tjDecompressHeader3(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width,
                               &height, &subsampling, &colourspace) == 0;
}

// One lossless transform with the given options; false with the library's message.
bool transform(tjhandle handle, std::span<const uint8_t> jpeg, int operation, int options,
               std::vector<uint8_t>& out, std::string& error) {
    tjtransform parameters{};
    parameters.op = operation;
    parameters.options = options;
    // A null pointer with size 0 makes the library allocate the buffer.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A warning means damaged data; a damaged picture is kept as it is.
    const int status = tjTransform(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), 1,
                                   &buffer, &size, &parameters, TJFLAG_STOPONWARNING);
    // Taken over before the status test, so a buffer left by a failed transform is freed too.
    const std::unique_ptr<unsigned char, BufferFree> owned(buffer);
    if (status != 0) {
        error = tjGetErrorStr2(handle);
        return false;
    }
    out.assign(buffer, buffer + size);
    return true;
}

}  // namespace

UprightJpeg turnUpright(std::span<const uint8_t> jpeg) {
    UprightJpeg result;
    const std::optional<ExifOrientationTag> tag = findExifOrientation(jpeg);
    // Without a usable tag, or with 0, 1 or a value above 8, the default result stands: AsStored
    // with orientation 1. The range test also keeps the index into kTurns valid.
    if (!tag || tag->value <= 1 || tag->value > 8) return result;
    result.orientation = tag->value;

    const Handle handle(tjInitTransform());
    if (!handle) {
        result.outcome = UprightOutcome::Failed;
        // There is no handle to ask, so null fetches the library's general error text.
        result.error = tjGetErrorStr2(nullptr);
        return result;
    }
    // Entry 0 is a filler, so the EXIF value is the index itself: 6 gives TJXOP_ROT90.
    const int operation = kTurns[size_t(result.orientation)].operation;
    if (!readSize(handle.get(), jpeg, result.storedWidth, result.storedHeight)) {
        result.outcome = UprightOutcome::Failed;
        result.error = tjGetErrorStr2(handle.get());
        return result;
    }
    // The decoders' rule: the transform reads every block's coefficients into
    // memory, as many as the header claims (16 GiB for 65535 x 65535 in a file
    // of a few hundred bytes).
    if (!plausiblePictureSize(result.storedWidth, result.storedHeight, jpeg.size())) {
        result.outcome = UprightOutcome::Failed;
        result.error = "the header claims " + std::to_string(result.storedWidth) + "x" +
                       std::to_string(result.storedHeight) +
                       " pixels, more than a picture may have or the file can hold";
        return result;
    }
    // PERFECT refuses when a partial block would have to move; TRIM then drops it. With 16 x 16
    // blocks, 1000 x 750 turned by 90 degrees becomes 736 x 1000, as 750 is 46 blocks and 14 rows.
    if (!transform(handle.get(), jpeg, operation, TJXOPT_PERFECT, result.bytes, result.error) &&
        !transform(handle.get(), jpeg, operation, TJXOPT_TRIM, result.bytes, result.error)) {
        result.outcome = UprightOutcome::Failed;
        return result;
    }
    // The first attempt may have left its message although the second succeeded.
    result.error.clear();
    if (!readSize(handle.get(), result.bytes, result.width, result.height)) {
        result.outcome = UprightOutcome::Failed;
        result.error = tjGetErrorStr2(handle.get());
        result.bytes.clear();
        return result;
    }
    // Areas are compared because a quarter turn swaps the sides: 4000 x 3000 and 3000 x 4000 are
    // equal, so Turned. 64 bits are needed, as 65535 x 65535 overflows an int.
    result.outcome =
        int64_t(result.width) * result.height < int64_t(result.storedWidth) * result.storedHeight
            ? UprightOutcome::Trimmed
            : UprightOutcome::Turned;
    // Searched for anew, because the tag's place in the source need not be its place in the
    // output.
    if (const std::optional<ExifOrientationTag> copied = findExifOrientation(result.bytes))
        setExifOrientation(result.bytes, *copied, kUprightOrientation);
    return result;
}

std::string_view orientationTurn(int orientation) {
    return orientation >= 1 && orientation <= 8 ? kTurns[size_t(orientation)].words
                                                : kTurns[1].words;
}

}  // namespace glimmora::pack
