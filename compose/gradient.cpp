#include "compose/gradient.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "compose/gradient_rows.h"
#include "core/blit.h"

namespace glimmora {

using gradient_rows::fillSpan;
using gradient_rows::paintRowOfSteps;

namespace {

// One call's picture, colours and scratch storage, handed to the style's painter.
struct GradientJob {
    Bitmap32& work;
    PackageColour colour1, colour2;
    GradientScratch& scratch;
    GradientEdgeBankPaths& bank;

    Pixel colour(int32_t i, int32_t denominator) const {
        return gradientStepColour(colour1, colour2, i, denominator);
    }
};

constexpr int32_t kBandRows = 64;  // rows per band of precomputed quadrilateral spans

int32_t truncated(double v) {
    return int32_t(std::clamp(std::trunc(v), double(-kCoordinateLimit), double(kCoordinateLimit)));
}

// Any style number outside 1 to 8: colour 1 flat.
void paintFlat(GradientJob& job) {
    job.work.fill(job.colour(0, 1));
}

// Style 1: 256 horizontal bands, top to bottom.
void paintHorizontalBands(GradientJob& job) {
    const int32_t w = job.work.width(), h = job.work.height();
    for (int32_t i = 0; i < 256; ++i) {
        const Pixel colour = job.colour(i, 255);
        const int32_t from = std::max(MulDiv(i, h, 256), 0);
        const int32_t to = std::min(MulDiv(i + 1, h, 256), h);
        for (int32_t y = from; y < to; ++y) std::fill_n(job.work.row(y), w, colour);
    }
}

// Style 2: 256 vertical bands, left to right, made as one row that every row
// copies.
void paintVerticalBands(GradientJob& job) {
    const int32_t w = job.work.width(), h = job.work.height();
    Pixel* first = job.work.row(0);
    for (int32_t i = 0; i < 256; ++i)
        fillSpan(first, std::max(MulDiv(i, w, 256), 0), std::min(MulDiv(i + 1, w, 256), w),
                 job.colour(i, 255));
    for (int32_t y = 1; y < h; ++y) std::memcpy(job.work.row(y), first, size_t(w) * sizeof(Pixel));
}

// Style 3: 156 concentric ellipses shrinking from beyond the corners to a small
// ellipse in colour 2, centred two pixels right of and below the middle.
void paintEllipses(GradientJob& job) {
    const int32_t w = job.work.width(), h = job.work.height();
    double x1 = -w / 4.0, x2 = w + w / 4.0 + 4, y1 = -h / 4.0, y2 = h + h / 4.0 + 4;
    const double dx = (w / 4.0 + w / 2.0) / 155, dy = (h / 4.0 + h / 2.0) / 155;
    job.scratch.ellipses.clear();
    job.scratch.colours.clear();
    for (int32_t i = 0; i <= 155; ++i) {
        x1 += dx;
        x2 -= dx;
        y1 += dy;
        y2 -= dy;
        job.scratch.ellipses.push_back(
            RoundRectRows::ellipse({truncated(x1), truncated(y1), truncated(x2), truncated(y2)}));
        job.scratch.colours.push_back(job.colour(i, 155));
    }
    const int32_t n = int32_t(job.scratch.ellipses.size());
    for (int32_t y = 0; y < h; ++y)
        paintRowOfSteps(job.work.row(y), w, n, job.scratch.colours.data(),
                        [&](int32_t i) { return job.scratch.ellipses[size_t(i)].row(y); });
}

// Style 4: 256 concentric rectangles from the whole area to the centre.
void paintRectangles(GradientJob& job) {
    const int32_t w = job.work.width(), h = job.work.height();
    double x1 = 0, x2 = w, y1 = 0, y2 = h;
    const double dx = w / 2.0 / 255, dy = h / 2.0 / 255;
    job.scratch.rectangles.clear();
    job.scratch.colours.clear();
    for (int32_t i = 0; i <= 255; ++i) {
        job.scratch.rectangles.push_back(
            {truncated(x1), truncated(y1), truncated(x2), truncated(y2)});
        job.scratch.colours.push_back(job.colour(i, 255));
        x1 += dx;
        x2 -= dx;
        y1 += dy;
        y2 -= dy;
    }
    const int32_t n = int32_t(job.scratch.rectangles.size());
    for (int32_t y = 0; y < h; ++y)
        paintRowOfSteps(job.work.row(y), w, n, job.scratch.colours.data(), [&](int32_t i) {
            const Rect& r = job.scratch.rectangles[size_t(i)];
            return y >= r.top && y < r.bottom ? Span{r.left, r.right} : Span{};
        });
}

// Style 5: rows i and H - 1 - i in step i of H div 2 (colour 2 in the middle).
void paintMirroredRows(GradientJob& job) {
    const int32_t w = job.work.width(), h = job.work.height();
    const int32_t half = h / 2;
    for (int32_t i = 0; i <= half; ++i) {
        const Pixel colour = job.colour(i, half);
        if (i < h) std::fill_n(job.work.row(i), w, colour);
        if (h - 1 - i >= 0) std::fill_n(job.work.row(h - 1 - i), w, colour);
    }
}

// Style 6: the same with columns, made as one row that every row copies.
void paintMirroredColumns(GradientJob& job) {
    const int32_t w = job.work.width(), h = job.work.height();
    const int32_t half = w / 2;
    Pixel* first = job.work.row(0);
    for (int32_t i = 0; i <= half; ++i) {
        const Pixel colour = job.colour(i, half);
        if (i < w) first[i] = colour;
        if (w - 1 - i >= 0) first[w - 1 - i] = colour;
    }
    for (int32_t y = 1; y < h; ++y) std::memcpy(job.work.row(y), first, size_t(w) * sizeof(Pixel));
}

// Style 7: for each of 256 steps four triangles from the centre to a piece of
// each edge: the left edge swept downwards, the right edge upwards, the top
// edge rightwards and the bottom edge leftwards. The triangles tile the area, so
// they are painted as they come.
void paintWedges(GradientJob& job) {
    if (job.bank.paintWedges(job.work, job.colour1, job.colour2)) return;
    const int32_t w = job.work.width(), h = job.work.height();
    const Point c{w / 2, h / 2};
    for (int32_t i = 0; i <= 255; ++i) {
        const Pixel colour = job.colour(i, 255);
        const int32_t x1 = MulDiv(i, w, 255), x2 = MulDiv(i + 1, w, 255);
        const int32_t y1 = MulDiv(i, h, 255), y2 = MulDiv(i + 1, h, 255);
        const Point triangles[4][3] = {
            {c, {0, y1}, {0, y2}},
            {c, {w, h - y1}, {w, h - y2}},
            {c, {x1, 0}, {x2, 0}},
            {c, {w - x1, h}, {w - x2, h}},
        };
        for (const auto& triangle : triangles) {
            job.scratch.polygon.setPolygon(triangle);
            job.scratch.polygon.scan(0, h, 0, w, [&](int32_t y, std::span<const Span> spans) {
                Pixel* line = job.work.row(y);
                for (const Span& s : spans) fillSpan(line, s.left, s.right, colour);
            });
        }
    }
}

// Style 8: 256 quadrilaterals (x, y), (0, H), (W - x, H - y), (W, 0), whose
// top-left and bottom-right corners move from the area's corners to its centre,
// so each lies inside the one before. Their spans are worked out a band of rows
// at a time and painted innermost first.
void paintQuadrilaterals(GradientJob& job) {
    if (job.bank.paintQuadrilaterals(job.work, job.colour1, job.colour2)) return;
    const int32_t w = job.work.width(), h = job.work.height();
    constexpr int32_t n = 256;
    job.scratch.colours.resize(n);
    for (int32_t i = 0; i < n; ++i) job.scratch.colours[size_t(i)] = job.colour(i, 255);
    job.scratch.band.resize(size_t(n) * kBandRows);
    for (int32_t y0 = 0; y0 < h; y0 += kBandRows) {
        const int32_t y1 = std::min(h, y0 + kBandRows);
        for (int32_t i = 0; i < n; ++i) {
            Span* spans = job.scratch.band.data() + size_t(i) * kBandRows;
            std::fill_n(spans, kBandRows, Span{});
            const int32_t x = MulDiv(i, w / 2, 255), y = MulDiv(i, h / 2, 255);
            const Point quad[4] = {{x, y}, {0, h}, {w - x, h - y}, {w, 0}};
            job.scratch.polygon.setPolygon(quad);
            job.scratch.polygon.scan(y0, y1, 0, w, [&](int32_t row, std::span<const Span> s) {
                // A convex outline has one span per row.
                spans[row - y0] = {s.front().left, s.back().right};
            });
        }
        for (int32_t y = y0; y < y1; ++y)
            paintRowOfSteps(job.work.row(y), w, n, job.scratch.colours.data(), [&](int32_t i) {
                return job.scratch.band[size_t(i) * kBandRows + size_t(y - y0)];
            });
    }
}

// The painters by style number.
using StylePainter = void (*)(GradientJob&);
constexpr StylePainter kStylePainters[] = {
    paintFlat,           paintHorizontalBands, paintVerticalBands,   paintEllipses,
    paintRectangles,     paintMirroredRows,    paintMirroredColumns, paintWedges,
    paintQuadrilaterals,
};
static_assert(std::size(kStylePainters) == size_t(GradientStyle::Quadrilaterals) + 1);

}  // namespace

GradientStyle gradientStyleOf(int32_t number) {
    return number >= 1 && number <= int32_t(GradientStyle::Quadrilaterals) ? GradientStyle(number)
                                                                           : GradientStyle::Flat;
}

Pixel gradientStepColour(PackageColour colour1, PackageColour colour2, int32_t i,
                         int32_t denominator) {
    auto channel = [&](int shift) {
        const int32_t from = int32_t((colour1 >> shift) & 0xFF);
        const int32_t to = int32_t((colour2 >> shift) & 0xFF);
        // MulDiv answers -1 for a zero denominator, which would shift a one-step
        // gradient off its colour; such a gradient is colour 1.
        const int32_t step = denominator == 0 ? 0 : MulDiv(i, to - from, denominator);
        return uint32_t(from + step) & 0xFF;
    };
    // Package colours hold red in the lowest byte.
    return argb(255, channel(0), channel(8), channel(16));
}

void GradientPainter::paint(Bitmap32& canvas, GradientStyle style, PackageColour colour1,
                            PackageColour colour2, const Rect& r) {
    const int32_t width = r.right, height = r.bottom;
    if (width <= 0 || height <= 0) return;
    work_.setSize(width, height);
    GradientJob job{work_, colour1, colour2, scratch_, bank_};
    kStylePainters[size_t(gradientStyleOf(int32_t(style)))](job);
    // Hand the finished picture over in one piece. When the canvas is exactly the
    // gradient's size the two buffers change places instead of being copied; the
    // canvas's old buffer becomes the next call's private bitmap.
    if (canvas.width() == width && canvas.height() == height)
        std::swap(canvas, work_);
    else
        copyRect(canvas, work_.bounds(), work_, work_.bounds());
}

void PaintGradient(Bitmap32& canvas, int style, PackageColour colour1, PackageColour colour2,
                   const Rect& r) {
    GradientPainter painter;
    painter.paint(canvas, gradientStyleOf(style), colour1, colour2, r);
}

}  // namespace glimmora
