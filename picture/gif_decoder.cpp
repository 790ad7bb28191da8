#include "picture/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/decode_limits.h"
#include "picture/gif_byte_source.h"

namespace glimmora {

namespace {

// GIFs are screen-sized at most; a logical screen beyond 8192 x 8192 is a
// damaged header (the whole canvas is filled before the frame is read).
constexpr int64_t kMaxGifPixels = int64_t(1) << 26;

// Closes the file on every way out.
struct GifHandle {
    GifFileType* gif = nullptr;
    ~GifHandle() {
        if (gif) DGifCloseFile(gif, nullptr);
    }
};

[[noreturn]] void fail(int error) {
    const char* text = GifErrorString(error);
    throw DecodeError(std::string("GIF: ") + (text ? text : "damaged file"));
}

Pixel paletteColour(const ColorMapObject* map, int index) {
    if (!map || index < 0 || index >= map->ColorCount) return kOpaqueBlack;
    const GifColorType& c = map->Colors[index];
    return argb(255, c.Red, c.Green, c.Blue);
}

// The transparent colour index of a graphics control extension, or -1.
int transparentIndexOf(const GifByteType* extension) {
    GraphicsControlBlock control;
    if (extension[0] < 4 || DGifExtensionToGCB(extension[0], extension + 1, &control) != GIF_OK)
        return -1;
    return control.TransparentColor;
}

void decodeFirstFrame(GifByteSource& source, DecodedPicture& out) {
    int error = 0;
    GifHandle handle;
    handle.gif = DGifOpen(&source, readGifFromSource, &error);
    if (!handle.gif) fail(error);
    GifFileType* gif = handle.gif;

    int transparentIndex = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) != GIF_OK) fail(gif->Error);
        if (record == TERMINATE_RECORD_TYPE) throw DecodeError("GIF: no picture in the file");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif, &code, &extension) != GIF_OK) fail(gif->Error);
            if (code == GRAPHICS_EXT_FUNC_CODE && extension)
                transparentIndex = transparentIndexOf(extension);
            while (extension)
                if (DGifGetExtensionNext(gif, &extension) != GIF_OK) fail(gif->Error);
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) != GIF_OK) fail(gif->Error);
        break;
    }

    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map) throw DecodeError("GIF: no colour table");
    if (frame.Width <= 0 || frame.Height <= 0) throw DecodeError("GIF: empty frame");
    // The logical screen; a file that leaves it empty gets the frame's extent.
    const int width = gif->SWidth > 0 ? gif->SWidth : frame.Left + frame.Width;
    const int height = gif->SHeight > 0 ? gif->SHeight : frame.Top + frame.Height;
    if (int64_t(width) * height > kMaxGifPixels ||
        !plausiblePictureSize(frame.Width, frame.Height, size_t(source.size())))
        throw DecodeError("GIF: unsupported picture size");
    // Every LZW code takes at least 3 bits and stands for at most 4096 pixels: a
    // frame larger than that bound cannot be in the bytes that are left, so a
    // damaged header does not make us fill a huge canvas first.
    const int64_t bytesLeft = source.size() - source.position();
    if (int64_t(frame.Width) * frame.Height > bytesLeft * 8 / 3 * 4096)
        throw DecodeError("GIF: frame larger than its data");
    if (transparentIndex >= map->ColorCount) transparentIndex = -1;

    // The screen outside the frame: the transparent colour when there is one (so it
    // is keyed out with the rest), else the background colour.
    const Pixel transparentPixel = transparentIndex >= 0 ? paletteColour(map, transparentIndex) : 0;
    const Pixel background = transparentIndex >= 0
                                 ? transparentPixel
                                 : paletteColour(gif->SColorMap, gif->SBackGroundColor);
    out.bitmap.setSize(width, height);
    out.bitmap.fill(background);

    Pixel palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = paletteColour(map, i);
    std::vector<GifPixelType> line(size_t(frame.Width));
    const int visibleLeft = std::clamp(frame.Left, 0, width);
    const int visibleRight = std::clamp(frame.Left + frame.Width, 0, width);
    auto storeRow = [&](int y) {
        if (y < 0 || y >= height) return;
        Pixel* row = out.bitmap.row(y);
        for (int x = visibleLeft; x < visibleRight; ++x)
            row[x] = palette[line[size_t(x - frame.Left)]];
    };
    if (frame.Interlace) {
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kStart[pass]; y < frame.Height; y += kStep[pass]) {
                if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) fail(gif->Error);
                storeRow(frame.Top + y);
            }
    } else {
        for (int y = 0; y < frame.Height; ++y) {
            if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) fail(gif->Error);
            storeRow(frame.Top + y);
        }
    }

    out.naturalWidth = width;
    out.naturalHeight = height;
    out.transparentIndex = transparentIndex;
    out.transparentPixel = transparentPixel;
}

}  // namespace

void GifDecoder::decode(std::span<const uint8_t> data, const DecodeHint&,
                        DecodedPicture& out) const {
    GifMemorySource source(data);
    decodeFirstFrame(source, out);
}

bool GifDecoder::decodeFile(const std::string& path, const DecodeHint&, DecodedPicture& out) const {
    GifFileSource source(path);
    decodeFirstFrame(source, out);
    return true;
}

}  // namespace glimmora
