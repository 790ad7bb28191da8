// Decoding a large JPEG and composing it onto a screen-sized picture, the work of
// every picture item. The file comes from GLIMMORA_BENCH_JPEG (the script
// bench/pictures_vs_imagemagick.sh makes a 6000 x 4000 photo-like JPEG and
// compares with ImageMagick and djpeg); without it a JPEG is made here.
//
// The screen picture comes from a BitmapPool and the decoded picture keeps its
// buffer, as the player does: counter "fresh_buffers" counts buffers seen for the
// first time after the first picture, and must stay 0.

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "compose/compose_picture.h"
#include "compose/destination_rect.h"
#include "core/bitmap_pool.h"
#include "core/random.h"
#include "picture/picture_decoder.h"

namespace glimmora {
namespace {

// A photo-like JPEG (smooth shapes plus fine noise) when no file is given.
std::string ensureJpeg() {
    if (const char* path = std::getenv("GLIMMORA_BENCH_JPEG")) return path;
    const std::string path = "/tmp/glimmora-bench-6000x4000.jpg";
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return path;
    }
    const int w = 6000, h = 4000;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&info, out);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(w) * 3);
    Random random(3);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < w; ++x) {
            const int noise = random.next(24);
            row[size_t(x) * 3] = uint8_t((x * 7 / 60 + y / 40 + noise) & 0xFF);
            row[size_t(x) * 3 + 1] = uint8_t(((x ^ y) / 23 + noise) & 0xFF);
            row[size_t(x) * 3 + 2] = uint8_t((y * 255 / h + noise) & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    return path;
}

void decodeAndCompose(benchmark::State& state, int screenWidth, int screenHeight) {
    const std::string path = ensureJpeg();
    PictureDecoderRegistry registry;
    registerEngineDecoders(registry);
    BitmapPool pool;
    Bitmap32 backdrop(screenWidth, screenHeight);
    backdrop.fill(argb(255, 20, 40, 80));
    DecodedPicture picture;
    Random random(1);
    std::set<const Pixel*> buffers;
    int pictures = 0;
    int freshBuffers = 0;
    for (auto _ : state) {
        Bitmap32 composition = pool.acquire(screenWidth, screenHeight);
        composition = backdrop;
        registry.decodeFile(path, decodeHintForMode(0, screenWidth, screenHeight), picture);
        const Rect r = destinationRect(0, screenWidth, screenHeight, picture.naturalWidth,
                                       picture.naturalHeight, random);
        ComposePicture(picture.bitmap, composition, r, true, nullptr);
        benchmark::DoNotOptimize(composition.bits());
        for (const Pixel* buffer : {static_cast<const Pixel*>(composition.bits()),
                                    static_cast<const Pixel*>(picture.bitmap.bits())})
            if (buffers.insert(buffer).second && pictures > 0) ++freshBuffers;
        pool.release(std::move(composition));
        ++pictures;
    }
    state.counters["decoded_width"] = picture.bitmap.width();
    state.counters["fresh_buffers"] = freshBuffers;
}

void BM_DecodeComposeOnto1920x1080(benchmark::State& state) {
    decodeAndCompose(state, 1920, 1080);
}
BENCHMARK(BM_DecodeComposeOnto1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeComposeOnto3840x2160(benchmark::State& state) {
    decodeAndCompose(state, 3840, 2160);
}
BENCHMARK(BM_DecodeComposeOnto3840x2160)->Unit(benchmark::kMillisecond)->UseRealTime();

// Decoding alone at the scale the 1920 x 1080 screen asks for: the part djpeg does.
void BM_DecodeOnlyFor1920x1080(benchmark::State& state) {
    const std::string path = ensureJpeg();
    PictureDecoderRegistry registry;
    registerEngineDecoders(registry);
    DecodedPicture picture;
    for (auto _ : state) {
        registry.decodeFile(path, decodeHintForMode(0, 1920, 1080), picture);
        benchmark::DoNotOptimize(picture.bitmap.bits());
    }
}
BENCHMARK(BM_DecodeOnlyFor1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora

BENCHMARK_MAIN();
