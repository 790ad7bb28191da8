/*
 * Goes through the images twice: first to settle one background colour for the whole file, then to
 * paint each image onto a shared canvas, copy that out as a frame and dispose of the image. The
 * input is read from memory through a callback, and data that giflib rejects ends in a
 * std::runtime_error.
 */
#pragma once
// The frames of a small GIF decoded the whole-file way, for comparison with
// the frame reader: giflib reads every frame at once (DGifSlurp), then each
// frame is composed over the previous ones by its disposal method, the
// transparent index keeping what lies below and the transparent pixels
// carrying the fill colour with alpha 0.

#include <gif_lib.h>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <vector>

#include "core/bitmap32.h"

namespace glimmora::test {

inline std::vector<Bitmap32> wholeFileFrames(std::span<const uint8_t> data, Pixel transparentFill) {
    struct Reader {
        std::span<const uint8_t> data;
        size_t position = 0;
    } reader{data};
    auto read = [](GifFileType* gif, GifByteType* buffer, int wanted) {
        auto* r = static_cast<Reader*>(gif->UserData);
        // Near the end fewer bytes are returned than wanted, for example 4 of 10, which giflib
        // takes as a read error.
        const size_t n = std::min(size_t(wanted), r->data.size() - r->position);
        std::copy_n(r->data.data() + r->position, n, buffer);
        r->position += n;
        return int(n);
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) {
        // A file that opened but failed to decode must still be closed before the throw.
        if (gif) DGifCloseFile(gif, nullptr);
        throw std::runtime_error("damaged GIF");
    }
    const int width = gif->SWidth, height = gif->SHeight;
    const Pixel fill = transparentFill & 0x00FFFFFFu;
    bool transparent = false;
    // One image with a transparent index makes the background transparent for all frames, so this
    // must be known before the canvas is filled.
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK && control.TransparentColor >= 0)
            transparent = true;
    }
    // Black remains when there is no global colour table or the background index lies outside it.
    Pixel background = kOpaqueBlack;
    if (transparent) {
        background = fill;
    } else if (gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
        const GifColorType& c = gif->SColorMap->Colors[gif->SBackGroundColor];
        background = argb(255, c.Red, c.Green, c.Blue);
    }
    Bitmap32 canvas(width, height), saved;
    canvas.fill(background);
    std::vector<Bitmap32> frames;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        GraphicsControlBlock control{};
        // Zero is a valid palette index, so a zeroed field cannot mean "no transparency".
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        // Taken before painting, so that the disposal below can undo this image.
        if (control.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                const int cx = d.Left + x, cy = d.Top + y;
                // Pixels beyond the screen are dropped: with Left 3 on a screen 4 wide, only x = 0
                // is drawn.
                if (index == control.TransparentColor || cx >= width || cy >= height) continue;
                const GifColorType& c = map->Colors[index];
                canvas.setPixel(cx, cy, argb(255, c.Red, c.Green, c.Blue));
            }
        // Copied before disposal, which only prepares the canvas for the next image.
        frames.push_back(canvas);
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = d.Top; y < std::min(d.Top + d.Height, height); ++y)
                for (int x = d.Left; x < std::min(d.Left + d.Width, width); ++x)
                    canvas.setPixel(x, y, background);
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = saved;
        }
    }
    DGifCloseFile(gif, nullptr);
    return frames;
}

}  // namespace glimmora::test
