// The pixel operations of picture composition and fades against pixman on the
// same pixel layout (a8r8g8b8, straight alpha), and against memcpy of a frame.
// pixman blends premultiplied colours; for OVER with per-pixel alpha the
// premultiplication pass is counted separately.

#include <benchmark/benchmark.h>

#include <cstring>

#include "core/blend.h"
#include "core/random.h"
#include "core/stretch.h"

#ifdef GLIMMORA_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace glimmora {
namespace {

// Fills a bitmap with pseudo-random pixels from a seed. The pixman benchmarks use the same seeds
// and sizes as their counterparts here, so both sides work on matching input. With opaque set, the
// top byte is forced to 255; otherwise alpha is random too, which the per-pixel blends need.
Bitmap32 noise(int w, int h, uint64_t seed, bool opaque) {
    Bitmap32 b(w, h);
    Random random(seed);
    for (size_t i = 0; i < b.pixelCount(); ++i) {
        const Pixel p = Pixel(random.next64());
        b.bits()[i] = opaque ? p | 0xFF000000u : p;
    }
    return b;
}

constexpr int kFrameW = 1920, kFrameH = 1080;
// A 6000 x 4000 photo decoded at 1/2 and fitted onto 1920 x 1080.
constexpr int kPhotoW = 3000, kPhotoH = 2000;
// The height limits the fit: 1080 / 2000 = 0.54, so the width is 3000 * 0.54 = 1620, and (1920 -
// 1620) / 2 = 150 is left free on either side.
const Rect kFitted{150, 0, 1770, 1080};

// The yardstick for the others: one plain copy of a frame, 1920 * 1080 * 4 = 8,294,400 bytes.
void BM_Memcpy(benchmark::State& state) {
    const Bitmap32 a = noise(kFrameW, kFrameH, 1, true);
    Bitmap32 b(kFrameW, kFrameH);
    for (auto _ : state) {
        std::memcpy(b.bits(), a.bits(), a.pixelCount() * 4);
        benchmark::DoNotOptimize(b.bits());
    }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_StretchBilinear(benchmark::State& state) {
    const Bitmap32 photo = noise(kPhotoW, kPhotoH, 2, true);
    Bitmap32 frame(kFrameW, kFrameH);
    for (auto _ : state) {
        stretchBilinear(frame, kFitted, photo);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_StretchBilinear)->Unit(benchmark::kMillisecond);

void BM_StretchBilinearUp(benchmark::State& state) {
    const Bitmap32 photo = noise(800, 600, 2, true);
    Bitmap32 frame(kFrameW, kFrameH);
    for (auto _ : state) {
        // 800 x 600 enlarged 1.8 times is 1440 x 1080, centred from 240 to 1680.
        stretchBilinear(frame, {240, 0, 1680, 1080}, photo);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_StretchBilinearUp)->Unit(benchmark::kMillisecond);

void BM_MasterAlpha(benchmark::State& state) {
    const Bitmap32 over = noise(kFrameW, kFrameH, 3, true);
    Bitmap32 frame = noise(kFrameW, kFrameH, 4, true);
    for (auto _ : state) {
        // The frame is both input and output, so each iteration blends onto the result of the one
        // before. The pixman version accumulates in the same way.
        blendMasterAlpha(frame, frame, over, 100, 0, kFrameH);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_MasterAlpha)->Unit(benchmark::kMillisecond);

void BM_PerPixelAlpha(benchmark::State& state) {
    const Bitmap32 layer = noise(kFrameW, kFrameH, 5, false);
    Bitmap32 frame = noise(kFrameW, kFrameH, 6, true);
    for (auto _ : state) {
        blendPerPixelAlpha(frame, 0, 0, layer);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_PerPixelAlpha)->Unit(benchmark::kMillisecond);

#ifdef GLIMMORA_HAVE_PIXMAN

// The image borrows the bitmap's pixels instead of copying them. The bitmap must therefore outlive
// the image and keep its buffer; unref releases the image but not the pixels. The stride is given
// in bytes, four for each pixel.
pixman_image_t* wrap(Bitmap32& b) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, b.width(), b.height(),
                                    reinterpret_cast<uint32_t*>(b.bits()), b.width() * 4);
}

void BM_PixmanStretchBilinear(benchmark::State& state) {
    Bitmap32 photo = noise(kPhotoW, kPhotoH, 2, true);
    Bitmap32 frame(kFrameW, kFrameH);
    pixman_image_t* src = wrap(photo);
    pixman_image_t* dst = wrap(frame);
    pixman_transform_t transform;
    // pixman's transform maps destination positions back to source positions, so the factor is
    // source over destination: 3000 / 1620 is about 1.85 to shrink the photo, not 0.54.
    pixman_transform_init_scale(&transform,
                                pixman_double_to_fixed(double(kPhotoW) / kFitted.width()),
                                pixman_double_to_fixed(double(kPhotoH) / kFitted.height()));
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Samples that fall just outside the photo repeat its edge pixels. Without this they would be
    // transparent and would bleed into the border of the result.
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, kFitted.left,
                                 kFitted.top, kFitted.width(), kFitted.height());
        benchmark::DoNotOptimize(frame.bits());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanStretchBilinear)->Unit(benchmark::kMillisecond);

void BM_PixmanStretchBilinearUp(benchmark::State& state) {
    Bitmap32 photo = noise(800, 600, 2, true);
    Bitmap32 frame(kFrameW, kFrameH);
    pixman_image_t* src = wrap(photo);
    pixman_image_t* dst = wrap(frame);
    pixman_transform_t transform;
    // The same source-over-destination rule when enlarging: a step of one frame pixel moves about
    // 0.56 of a photo pixel.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(800.0 / 1440),
                                pixman_double_to_fixed(600.0 / 1080));
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 240, 0, 1440, 1080);
        benchmark::DoNotOptimize(frame.bits());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanStretchBilinearUp)->Unit(benchmark::kMillisecond);

// dst = src * a + dst * (1 - a) for an opaque src: OVER through a solid mask.
void BM_PixmanMasterAlpha(benchmark::State& state) {
    Bitmap32 over = noise(kFrameW, kFrameH, 3, true);
    Bitmap32 frame = noise(kFrameW, kFrameH, 4, true);
    pixman_image_t* src = wrap(over);
    pixman_image_t* dst = wrap(frame);
    // pixman colours have 16 bits per channel. Multiplying by 257 widens an 8-bit value exactly,
    // as 255 * 257 = 65535, so 100 becomes 25700 and stands for the same 100 / 255, about 0.39.
    const pixman_color_t alpha{0, 0, 0, uint16_t(100 * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&alpha);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kFrameW,
                                 kFrameH);
        benchmark::DoNotOptimize(frame.bits());
    }
    pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanMasterAlpha)->Unit(benchmark::kMillisecond);

// Scales each colour by its alpha in place, rounding to nearest through the added 127: red 201 at
// alpha 128 gives (25728 + 127) / 255 = 101, where plain division would give 100. Alpha 0 turns
// the colours to 0. A second pass over the same bitmap would scale the colours again.
void premultiply(Bitmap32& b) {
    for (size_t i = 0; i < b.pixelCount(); ++i) {
        const Pixel p = b.bits()[i];
        const uint32_t a = alphaOf(p);
        b.bits()[i] = argb(a, (redOf(p) * a + 127) / 255, (greenOf(p) * a + 127) / 255,
                           (blueOf(p) * a + 127) / 255);
    }
}

void BM_PixmanPerPixelAlphaPremultiplied(benchmark::State& state) {
    Bitmap32 layer = noise(kFrameW, kFrameH, 5, false);
    // Done before the timed loop, so this benchmark shows blending alone. For a comparison with
    // BM_PerPixelAlpha, which takes straight alpha, add the time of BM_PremultiplyPass.
    premultiply(layer);
    Bitmap32 frame = noise(kFrameW, kFrameH, 6, true);
    pixman_image_t* src = wrap(layer);
    pixman_image_t* dst = wrap(frame);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kFrameW,
                                 kFrameH);
        benchmark::DoNotOptimize(frame.bits());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanPerPixelAlphaPremultiplied)->Unit(benchmark::kMillisecond);

void BM_PremultiplyPass(benchmark::State& state) {
    const Bitmap32 layer = noise(kFrameW, kFrameH, 5, false);
    Bitmap32 work(kFrameW, kFrameH);
    for (auto _ : state) {
        // Each iteration starts from the straight-alpha layer again, because premultiplying the
        // previous result would darken it further. The measured time therefore includes copying a
        // frame.
        work = layer;
        premultiply(work);
        benchmark::DoNotOptimize(work.bits());
    }
}
BENCHMARK(BM_PremultiplyPass)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
}  // namespace glimmora

BENCHMARK_MAIN();
