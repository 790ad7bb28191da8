#pragma once
// Writing small GIF files for tests through giflib: a logical screen with a
// four-colour palette (0 black, 1 red, 2 green, 3 blue), frames with their
// own rectangle, disposal method, transparent index, display time, optional
// colour table of their own and interlacing, and an optional loop block.

#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace glimmora::test {

struct GifFrameSpec {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> indices;  // width x height, the top row first
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparentIndex = NO_TRANSPARENT_COLOR;
    int delayHundredths = 10;
    std::vector<GifColorType>
        palette;  // the frame's own colour table (a power of 2 long); empty: none
    bool interlaced = false;
};

inline GifFrameSpec solidFrame(int left, int top, int width, int height, uint8_t index) {
    GifFrameSpec f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.indices.assign(size_t(width * height), index);
    return f;
}

inline std::vector<uint8_t> writeGif(int width, int height, const std::vector<GifFrameSpec>& frames,
                                     bool loop, int background = 3) {
    std::vector<uint8_t> out;
    auto write = [](GifFileType* gif, const GifByteType* data, int n) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(gif->UserData);
        bytes->insert(bytes->end(), data, data + n);
        return n;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 2, background, map);
    if (loop) {
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        const uint8_t loopForever[3] = {1, 0, 0};
        EGifPutExtensionBlock(gif, 3, loopForever);
        EGifPutExtensionTrailer(gif);
    }
    for (const GifFrameSpec& f : frames) {
        GraphicsControlBlock control{};
        control.DisposalMode = f.disposal;
        control.TransparentColor = f.transparentIndex;
        control.DelayTime = f.delayHundredths;
        GifByteType extension[4];
        const size_t n = EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), extension);
        ColorMapObject* local =
            f.palette.empty() ? nullptr : GifMakeMapObject(int(f.palette.size()), f.palette.data());
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local);
        if (local) GifFreeMapObject(local);
        // An interlaced frame's rows are written in the order of its four passes.
        std::vector<int> order;
        if (f.interlaced) {
            constexpr std::array<int, 4> start = {0, 4, 2, 1}, step = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[size_t(pass)]; y < f.height; y += step[size_t(pass)])
                    order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) order.push_back(y);
        }
        std::vector<uint8_t> row(size_t(f.width));
        for (int y : order) {
            for (int x = 0; x < f.width; ++x) row[size_t(x)] = f.indices[size_t(y * f.width + x)];
            EGifPutLine(gif, row.data(), f.width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

}  // namespace glimmora::test
