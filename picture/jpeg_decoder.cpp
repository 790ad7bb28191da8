#include "picture/jpeg_decoder.h"

#include <jpeglib.h>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>

#include "core/fit_rect.h"
#include "core/integer_math.h"
#include "picture/decode_limits.h"

namespace glimmora {

namespace {

// libjpeg's own error handler ends the program; this one jumps back to the
// decode call, which turns the error into a DecodeError.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    longjmp(errors->jump, 1);
}

// A truncated file ends the decode like an error (libjpeg would fill the rest of
// the picture with gray). Other warnings about slightly corrupt data are
// tolerated, as other viewers do; trace messages are dropped.
void onMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) onError(info);
}

// A progressive file may hold thousands of tiny scans, each of which costs a pass
// over the whole picture; real encoders write about ten.
constexpr int kMaxScans = 256;

void onProgress(j_common_ptr info) {
    if (info->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
        auto* errors = reinterpret_cast<ErrorManager*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "too many scans");
        longjmp(errors->jump, 1);
    }
}

// Adobe CMYK (stored inverted) to RGB, in place: the row holds 4 bytes per pixel.
void cmykRowToPixels(uint8_t* row, int width, bool inverted) {
    auto* pixels = reinterpret_cast<Pixel*>(row);
    for (int x = 0; x < width; ++x) {
        uint32_t c = row[4 * x], m = row[4 * x + 1], y = row[4 * x + 2], k = row[4 * x + 3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        pixels[x] = argb(255, (c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

}  // namespace

bool isJpegExtension(std::string_view extension) {
    if (extension.empty() || extension.front() != '.') return false;
    extension.remove_prefix(1);
    for (const std::string_view jpeg : kJpegExtensions)
        if (std::equal(
                extension.begin(), extension.end(), jpeg.begin(), jpeg.end(),
                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return true;
    return false;
}

int JpegDecoder::scaleDenominator(int width, int height, const DecodeHint& hint) {
    if (hint.isNone() || width <= 0 || height <= 0) return 1;
    int needWidth = std::min(width, hint.width);
    int needHeight = std::min(height, hint.height);
    if (hint.fitted) {
        const Rect fitted = FitRect(hint.width, hint.height, width, height);
        needWidth = std::min(width, fitted.width());
        needHeight = std::min(height, fitted.height());
    }
    for (int denominator : {8, 4, 2})
        if (ceilDiv(width, denominator) >= needWidth && ceilDiv(height, denominator) >= needHeight)
            return denominator;
    return 1;
}

void JpegDecoder::decode(std::span<const uint8_t> data, const DecodeHint& hint,
                         DecodedPicture& out) const {
    // Nothing with a destructor lives in this frame between setjmp and the end of
    // the decode: the error path jumps over it.
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    errors.message[0] = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        throw DecodeError(std::string("JPEG: ") + errors.message);
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxDecoderWorkMemory;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);

    const int naturalWidth = int(info.image_width);
    const int naturalHeight = int(info.image_height);
    if (!plausiblePictureSize(naturalWidth, naturalHeight, data.size())) {
        jpeg_destroy_decompress(&info);
        throw DecodeError("JPEG: unsupported picture size");
    }
    info.scale_num = 1;
    info.scale_denom = unsigned(scaleDenominator(naturalWidth, naturalHeight, hint));
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;  // BGRA bytes are our ARGB words
    jpeg_calc_output_dimensions(&info);
    const int width = int(info.output_width);
    const int height = int(info.output_height);
    if (width <= 0 || height <= 0) {
        jpeg_destroy_decompress(&info);
        throw DecodeError("JPEG: unsupported picture size");
    }
    try {
        out.bitmap.setSize(width, height);
    } catch (...) {
        jpeg_destroy_decompress(&info);
        throw;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[4];
        const int first = int(info.output_scanline);
        const int count = std::min(4, height - first);
        for (int i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(out.bitmap.row(first + i));
        jpeg_read_scanlines(&info, rows, JDIMENSION(count));
    }
    if (cmyk)
        for (int y = 0; y < height; ++y)
            cmykRowToPixels(reinterpret_cast<uint8_t*>(out.bitmap.row(y)), width,
                            info.saw_Adobe_marker);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    out.naturalWidth = naturalWidth;
    out.naturalHeight = naturalHeight;
    out.transparentIndex = -1;
    out.transparentPixel = 0;
    out.opaque = true;  // both the BGRA output and the CMYK conversion write alpha 255
}

}  // namespace glimmora
