#include "trans/zoom_stretch.h"

#include <cstring>

#include "core/blit.h"
#include "core/vector_clones.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace glimmora {

namespace {

// Runs at least this long on average are copied run by run, shorter ones by a
// look-up per pixel (measured at 3840 wide: even at about 5 pixels a run). The
// eight-pixel blocks, where the processor has them, beat both at every length.
constexpr size_t kMinMeanRun = 8;

// floor((start + k)·num / den) for k = 0, 1, 2, ... without a division per step.
class NearestSteps {
  public:
    NearestSteps(int64_t start, int64_t num, int64_t den)
        : den_(den),
          quotient_(start * num / den),
          remainder_(start * num % den),
          whole_(num / den),
          part_(num % den) {}
    int64_t value() const { return quotient_; }
    void next() {
        quotient_ += whole_;
        remainder_ += part_;
        if (remainder_ >= den_) {
            ++quotient_;
            remainder_ -= den_;
        }
    }

  private:
    int64_t den_, quotient_, remainder_, whole_, part_;
};

GLIMMORA_VECTOR_CLONES void gatherRow(Pixel* to, const Pixel* from, const int32_t* columns,
                                      size_t count) {
    for (size_t i = 0; i < count; ++i) to[i] = from[columns[i]];
}

void copyRuns(Pixel* to, const Pixel* from, const NearestStretch::ColumnRun* runs, size_t count) {
    for (size_t k = 0; k < count; ++k)
        std::memcpy(to + runs[k].to, from + runs[k].from, size_t(runs[k].length) * sizeof(Pixel));
}

#if defined(__x86_64__)
bool blocksAvailable() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// Block b: the sixteen source pixels from starts[b], each of the eight
// destination pixels picking one by its offset: vpermd picks by the offset's low
// three bits from the first eight and from the second, and the offset's size
// chooses between the two.
__attribute__((target("avx2"))) void copyBlocks(Pixel* to, const Pixel* from, const int32_t* starts,
                                                const int32_t* offsets, size_t blocks) {
    const __m256i seven = _mm256_set1_epi32(7);
    for (size_t b = 0; b < blocks; ++b) {
        const Pixel* source = from + starts[b];
        const __m256i pick = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + 8 * b));
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 8));
        const __m256i fromLow = _mm256_permutevar8x32_epi32(low, pick);
        const __m256i fromHigh = _mm256_permutevar8x32_epi32(high, pick);
        const __m256i useHigh = _mm256_cmpgt_epi32(pick, seven);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 8 * b),
                            _mm256_blendv_epi8(fromLow, fromHigh, useHigh));
    }
}
#else
bool blocksAvailable() {
    return false;
}
void copyBlocks(Pixel*, const Pixel*, const int32_t*, const int32_t*, size_t) {}
#endif

}  // namespace

void NearestStretch::draw(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src,
                          const Rect& srcRect) {
    const Rect target = intersect(dstRect, dst.bounds());
    if (dstRect.isEmpty() || srcRect.isEmpty() || target.isEmpty()) return;
    const bool sourceInside = srcRect.left >= 0 && srcRect.top >= 0 &&
                              srcRect.right <= src.width() && srcRect.bottom <= src.height();
    if (!sourceInside ||
        (dstRect.width() == srcRect.width() && dstRect.height() == srcRect.height())) {
        copyRect(dst, dstRect, src, srcRect);
        return;
    }
    const size_t count = size_t(target.width());
    columns_.resize(count);
    NearestSteps column(target.left - dstRect.left, srcRect.width(), dstRect.width());
    for (size_t i = 0; i < count; ++i, column.next())
        columns_[i] = srcRect.left + int32_t(column.value());

    // Blocks from the row's start for as long as each one's sixteen source
    // pixels lie within the source row; the pixels after the last block are
    // looked up one by one.
    size_t blocks = 0;
    if (eightPixelBlocks_ && blocksAvailable()) {
        blockStarts_.resize(count / 8);
        blockOffsets_.resize(count / 8 * 8);
        for (; blocks < count / 8; ++blocks) {
            const int32_t* block = columns_.data() + 8 * blocks;
            if (block[7] - block[0] > 15 || block[0] + 16 > src.width()) break;
            blockStarts_[blocks] = block[0];
            for (size_t j = 0; j < 8; ++j) blockOffsets_[8 * blocks + j] = block[j] - block[0];
        }
    }
    const size_t inBlocks = 8 * blocks;
    runs_.clear();
    if (blocks == 0) {
        for (size_t i = 0; i < count; ++i) {
            if (i > 0 && columns_[i] == columns_[i - 1] + 1)
                ++runs_.back().length;
            else
                runs_.push_back({int32_t(i), columns_[i], 1});
        }
    }
    const bool byRuns = blocks == 0 && runs_.size() * kMinMeanRun <= count;

    NearestSteps row(target.top - dstRect.top, srcRect.height(), dstRect.height());
    int64_t previous = -1;
    for (int32_t y = target.top; y < target.bottom; ++y, row.next()) {
        const int64_t sy = srcRect.top + row.value();
        Pixel* to = dst.row(y) + target.left;
        const Pixel* from = src.row(int(sy));
        if (sy == previous) {
            std::memcpy(to, dst.row(y - 1) + target.left, count * sizeof(Pixel));
        } else if (byRuns) {
            copyRuns(to, from, runs_.data(), runs_.size());
        } else {
            if (blocks > 0) copyBlocks(to, from, blockStarts_.data(), blockOffsets_.data(), blocks);
            gatherRow(to + inBlocks, from, columns_.data() + inBlocks, count - inBlocks);
        }
        previous = sy;
    }
}

}  // namespace glimmora
