/*
 * Encodes test pictures with libjpeg and giflib straight into byte vectors, so tests need no files
 * and can work out each expected pixel. The JPEG path generates its own gradient; the GIF path
 * writes the one frame that a GifFrame describes, using a fixed palette of four colours that the
 * tests can look up too. Both return a complete file that the caller owns.
 */
#pragma once
// Small JPEG and GIF files made in memory for the decoder tests.

#include <gif_lib.h>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace glimmora::test {

// A width x height JPEG of a smooth picture: red rises with x, green with y, blue 90.
inline std::vector<uint8_t> encodeJpeg(int width, int height, int quality = 95) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer makes libjpeg allocate one with malloc and store its address and length here;
    // the caller must free it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            // The maximum avoids a division by zero in a picture one pixel wide.
            row[size_t(x) * 3] = uint8_t(x * 255 / std::max(width - 1, 1));
            row[size_t(x) * 3 + 1] = uint8_t(y * 255 / std::max(height - 1, 1));
            row[size_t(x) * 3 + 2] = 90;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress; the bytes are copied before
    // the buffer is freed.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The indices must number width x height and lie in 0 to 3, the range of the palette. A negative
// transparentIndex means the file declares none.
struct GifFrame {
    int screenWidth, screenHeight;
    int left, top, width, height;
    std::vector<uint8_t> indices;  // width x height, row by row
    int transparentIndex = -1;
    bool interlaced = false;
    int backgroundIndex = 0;
};

// The palette of the GIFs made here: index i is (i * 60, 255 - i * 60, i * 20).
inline GifColorType gifPaletteColour(int i) {
    return GifColorType{uint8_t(i * 60), uint8_t(255 - i * 60), uint8_t(i * 20)};
}

inline std::vector<uint8_t> encodeGif(const GifFrame& frame) {
    std::vector<uint8_t> bytes;
    // Captures nothing, since giflib takes a plain function pointer; the output vector travels in
    // UserData instead.
    auto write = [](GifFileType* gif, const GifByteType* data, int length) {
        auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
        out->insert(out->end(), data, data + length);
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, write, &error);
    GifColorType colours[4];
    for (int i = 0; i < 4; ++i) colours[i] = gifPaletteColour(i);
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // Has to come before the screen descriptor, as that call writes the version into the header.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, frame.screenWidth, frame.screenHeight, 2, frame.backgroundIndex, map);
    // A graphics control extension applies to the image after it, so it goes out before the image
    // descriptor.
    if (frame.transparentIndex >= 0) {
        GraphicsControlBlock control{};
        control.TransparentColor = frame.transparentIndex;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                     nullptr);
    std::vector<GifPixelType> line(size_t(frame.width));
    auto put = [&](int y) {
        // EGifPutLine wants a writable row and the frame is const, so each row goes through a
        // scratch copy.
        std::memcpy(line.data(), frame.indices.data() + size_t(y) * size_t(frame.width),
                    line.size());
        EGifPutLine(gif, line.data(), frame.width);
    };
    if (frame.interlaced) {
        // Rows are stored in the order of the four GIF passes: a height of 9 gives 0, 8, 4, 2, 6,
        // 1, 3, 5, 7.
        const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < frame.height; y += step[pass]) put(y);
    } else {
        for (int y = 0; y < frame.height; ++y) put(y);
    }
    // Closing writes the trailer, so the bytes are complete only after this call.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

}  // namespace glimmora::test
