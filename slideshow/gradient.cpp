#include "slideshow/gradient.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/blit.h"

namespace glimmora {

namespace {

constexpr int32_t kBandRows = 64;  // rows per band of precomputed quadrilateral spans

void fillSpan(Pixel* line, int32_t left, int32_t right, Pixel colour) {
    if (left < right) std::fill(line + left, line + right, colour);
}

Span clipped(Span s, int32_t width) {
    return {std::max(s.left, 0), std::min(s.right, width)};
}

// Paints one row from n steps, later over earlier, where spanOf(i) is step i's
// single span in this row. Steps are visited from the last one back, and only
// what no later step covers is written, so each pixel is written once, while
// the steps covered so far form one interval; a step that would leave a gap in
// that interval sends the row to plain front-to-back painting. Pixels that no
// step covers (only on tiny areas, where the first step misses the corners)
// take the first step's colour.
template <typename SpanOf>
void paintRowOfSteps(Pixel* line, int32_t width, int32_t n, const Pixel* colours, SpanOf&& spanOf) {
    Span covered{0, 0};
    bool any = false;
    auto fillUncovered = [&] {
        fillSpan(line, 0, covered.left, colours[0]);
        fillSpan(line, covered.right, width, colours[0]);
    };
    for (int32_t i = n - 1; i >= 0; --i) {
        const Span s = clipped(spanOf(i), width);
        if (s.isEmpty()) continue;
        if (!any) {
            fillSpan(line, s.left, s.right, colours[i]);
            covered = s;
            any = true;
        } else if (s.right < covered.left || s.left > covered.right) {
            std::fill_n(line, width, colours[0]);
            for (int32_t j = 0; j < n; ++j) {
                const Span t = clipped(spanOf(j), width);
                fillSpan(line, t.left, t.right, colours[j]);
            }
            return;
        } else {
            fillSpan(line, s.left, covered.left, colours[i]);
            fillSpan(line, covered.right, s.right, colours[i]);
            covered = {std::min(covered.left, s.left), std::max(covered.right, s.right)};
        }
        if (covered.left <= 0 && covered.right >= width) return;
    }
    fillUncovered();
}

int32_t truncated(double v) {
    return int32_t(std::clamp(std::trunc(v), double(-kCoordinateLimit), double(kCoordinateLimit)));
}

}  // namespace

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t product = int64_t(a) * int64_t(b);
    int64_t quotient = product / c;
    const int64_t remainder = product % c;
    // Halves and more go away from zero.
    if (2 * (remainder < 0 ? -remainder : remainder) >= (c < 0 ? -int64_t(c) : int64_t(c)))
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    if (quotient < INT32_MIN || quotient > INT32_MAX) return -1;
    return int32_t(quotient);
}

Pixel GradientStepColour(PackageColour colour1, PackageColour colour2, int32_t i,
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

Pixel GradientPainter::stepColour(int32_t i, int32_t denominator) const {
    return GradientStepColour(colour1_, colour2_, i, denominator);
}

void GradientPainter::paint(Bitmap32& canvas, int style, PackageColour colour1,
                            PackageColour colour2, const Rect& r) {
    const int32_t width = r.right, height = r.bottom;
    if (width <= 0 || height <= 0) return;
    work_.setSize(width, height);
    colour1_ = colour1;
    colour2_ = colour2;
    switch (style) {
        case 1:
            paintBands(false);
            break;
        case 2:
            paintBands(true);
            break;
        case 3:
            paintEllipses();
            break;
        case 4:
            paintRectangles();
            break;
        case 5:
            paintMirrored(false);
            break;
        case 6:
            paintMirrored(true);
            break;
        case 7:
            paintWedges();
            break;
        case 8:
            paintQuadrilaterals();
            break;
        default:
            work_.fill(stepColour(0, 1));
            break;
    }
    // Hand the finished picture over in one piece. When the canvas is exactly the
    // gradient's size the two buffers change places instead of being copied; the
    // canvas's old buffer becomes the next call's private bitmap.
    if (canvas.width() == width && canvas.height() == height)
        std::swap(canvas, work_);
    else
        copyRect(canvas, work_.bounds(), work_, work_.bounds());
}

// Style 1: 256 horizontal bands, top to bottom; style 2: 256 vertical bands,
// left to right. Vertical bands make one row that every row copies.
void GradientPainter::paintBands(bool vertical) {
    const int32_t w = work_.width(), h = work_.height();
    if (!vertical) {
        for (int32_t i = 0; i < 256; ++i) {
            const Pixel colour = stepColour(i, 255);
            const int32_t from = std::max(MulDiv(i, h, 256), 0);
            const int32_t to = std::min(MulDiv(i + 1, h, 256), h);
            for (int32_t y = from; y < to; ++y) std::fill_n(work_.row(y), w, colour);
        }
        return;
    }
    Pixel* first = work_.row(0);
    for (int32_t i = 0; i < 256; ++i)
        fillSpan(first, std::max(MulDiv(i, w, 256), 0), std::min(MulDiv(i + 1, w, 256), w),
                 stepColour(i, 255));
    for (int32_t y = 1; y < h; ++y) std::memcpy(work_.row(y), first, size_t(w) * sizeof(Pixel));
}

// Style 3: 156 concentric ellipses shrinking from beyond the corners to a small
// ellipse in colour 2, centred two pixels right of and below the middle.
void GradientPainter::paintEllipses() {
    const int32_t w = work_.width(), h = work_.height();
    double x1 = -w / 4.0, x2 = w + w / 4.0 + 4, y1 = -h / 4.0, y2 = h + h / 4.0 + 4;
    const double dx = (w / 4.0 + w / 2.0) / 155, dy = (h / 4.0 + h / 2.0) / 155;
    ellipses_.clear();
    colours_.clear();
    for (int32_t i = 0; i <= 155; ++i) {
        x1 += dx;
        x2 -= dx;
        y1 += dy;
        y2 -= dy;
        ellipses_.push_back(
            RoundRectRows::ellipse({truncated(x1), truncated(y1), truncated(x2), truncated(y2)}));
        colours_.push_back(stepColour(i, 155));
    }
    const int32_t n = int32_t(ellipses_.size());
    for (int32_t y = 0; y < h; ++y)
        paintRowOfSteps(work_.row(y), w, n, colours_.data(),
                        [&](int32_t i) { return ellipses_[size_t(i)].row(y); });
}

// Style 4: 256 concentric rectangles from the whole area to the centre.
void GradientPainter::paintRectangles() {
    const int32_t w = work_.width(), h = work_.height();
    double x1 = 0, x2 = w, y1 = 0, y2 = h;
    const double dx = w / 2.0 / 255, dy = h / 2.0 / 255;
    rectangles_.clear();
    colours_.clear();
    for (int32_t i = 0; i <= 255; ++i) {
        rectangles_.push_back({truncated(x1), truncated(y1), truncated(x2), truncated(y2)});
        colours_.push_back(stepColour(i, 255));
        x1 += dx;
        x2 -= dx;
        y1 += dy;
        y2 -= dy;
    }
    const int32_t n = int32_t(rectangles_.size());
    for (int32_t y = 0; y < h; ++y)
        paintRowOfSteps(work_.row(y), w, n, colours_.data(), [&](int32_t i) {
            const Rect& r = rectangles_[size_t(i)];
            return y >= r.top && y < r.bottom ? Span{r.left, r.right} : Span{};
        });
}

// Style 5: rows i and H - 1 - i in step i of H div 2 (colour 2 in the middle);
// style 6: the same with columns, made as one row that every row copies.
void GradientPainter::paintMirrored(bool columns) {
    const int32_t w = work_.width(), h = work_.height();
    if (!columns) {
        const int32_t half = h / 2;
        for (int32_t i = 0; i <= half; ++i) {
            const Pixel colour = stepColour(i, half);
            if (i < h) std::fill_n(work_.row(i), w, colour);
            if (h - 1 - i >= 0) std::fill_n(work_.row(h - 1 - i), w, colour);
        }
        return;
    }
    const int32_t half = w / 2;
    Pixel* first = work_.row(0);
    for (int32_t i = 0; i <= half; ++i) {
        const Pixel colour = stepColour(i, half);
        if (i < w) first[i] = colour;
        if (w - 1 - i >= 0) first[w - 1 - i] = colour;
    }
    for (int32_t y = 1; y < h; ++y) std::memcpy(work_.row(y), first, size_t(w) * sizeof(Pixel));
}

// Style 7: for each of 256 steps four triangles from the centre to a piece of
// each edge: the left edge swept downwards, the right edge upwards, the top
// edge rightwards and the bottom edge leftwards. The triangles tile the area, so
// they are painted as they come.
void GradientPainter::paintWedges() {
    if (paintWedgesFromBank()) return;
    const int32_t w = work_.width(), h = work_.height();
    const Point c{w / 2, h / 2};
    for (int32_t i = 0; i <= 255; ++i) {
        const Pixel colour = stepColour(i, 255);
        const int32_t x1 = MulDiv(i, w, 255), x2 = MulDiv(i + 1, w, 255);
        const int32_t y1 = MulDiv(i, h, 255), y2 = MulDiv(i + 1, h, 255);
        const Point triangles[4][3] = {
            {c, {0, y1}, {0, y2}},
            {c, {w, h - y1}, {w, h - y2}},
            {c, {x1, 0}, {x2, 0}},
            {c, {w - x1, h}, {w - x2, h}},
        };
        for (const auto& triangle : triangles) {
            polygon_.setPolygon(triangle);
            polygon_.scan(0, h, 0, w, [&](int32_t y, std::span<const Span> spans) {
                Pixel* line = work_.row(y);
                for (const Span& s : spans) fillSpan(line, s.left, s.right, colour);
            });
        }
    }
}

// Style 8: 256 quadrilaterals (x, y), (0, H), (W - x, H - y), (W, 0), whose
// top-left and bottom-right corners move from the area's corners to its centre,
// so each lies inside the one before. Their spans are worked out a band of rows
// at a time and painted innermost first.
void GradientPainter::paintQuadrilaterals() {
    if (paintQuadrilateralsFromBank()) return;
    const int32_t w = work_.width(), h = work_.height();
    constexpr int32_t n = 256;
    colours_.resize(n);
    for (int32_t i = 0; i < n; ++i) colours_[size_t(i)] = stepColour(i, 255);
    band_.resize(size_t(n) * kBandRows);
    for (int32_t y0 = 0; y0 < h; y0 += kBandRows) {
        const int32_t y1 = std::min(h, y0 + kBandRows);
        for (int32_t i = 0; i < n; ++i) {
            Span* spans = band_.data() + size_t(i) * kBandRows;
            std::fill_n(spans, kBandRows, Span{});
            const int32_t x = MulDiv(i, w / 2, 255), y = MulDiv(i, h / 2, 255);
            const Point quad[4] = {{x, y}, {0, h}, {w - x, h - y}, {w, 0}};
            polygon_.setPolygon(quad);
            polygon_.scan(y0, y1, 0, w, [&](int32_t row, std::span<const Span> s) {
                // A convex outline has one span per row.
                spans[row - y0] = {s.front().left, s.back().right};
            });
        }
        for (int32_t y = y0; y < y1; ++y)
            paintRowOfSteps(work_.row(y), w, n, colours_.data(), [&](int32_t i) {
                return band_[size_t(i) * kBandRows + size_t(y - y0)];
            });
    }
}

// The wedges again, all 1024 triangles scanned together row by row: a triangle
// crosses each of its rows on its long edge and on one of its two short edges,
// so its span is found without a general scan. Later triangles still paint over
// earlier ones. False when the picture is too large for the edge bank.
bool GradientPainter::paintWedgesFromBank() {
    const int32_t w = work_.width(), h = work_.height();
    const Point c{w / 2, h / 2};
    edges_.clear();
    triangles_.clear();
    auto addTriangle = [&](Point a, Point b, Point d, Pixel colour) {
        Point v[3] = {a, b, d};
        std::sort(v, v + 3, [](const Point& l, const Point& r) { return l.y < r.y; });
        triangles_.push_back({v[0].y, v[1].y, v[2].y, edges_.add(v[0], v[2]),
                              edges_.add(v[0], v[1]), edges_.add(v[1], v[2]), colour});
    };
    for (int32_t i = 0; i <= 255; ++i) {
        const Pixel colour = stepColour(i, 255);
        const int32_t x1 = MulDiv(i, w, 255), x2 = MulDiv(i + 1, w, 255);
        const int32_t y1 = MulDiv(i, h, 255), y2 = MulDiv(i + 1, h, 255);
        addTriangle(c, {0, y1}, {0, y2}, colour);
        addTriangle(c, {w, h - y1}, {w, h - y2}, colour);
        addTriangle(c, {x1, 0}, {x2, 0}, colour);
        addTriangle(c, {w - x1, h}, {w - x2, h}, colour);
    }
    if (!edges_.start(0, h)) return false;
    for (int32_t y = 0; y < h; ++y, edges_.step()) {
        Pixel* line = work_.row(y);
        for (const Triangle& t : triangles_) {
            if (y < t.top || y >= t.bottom) continue;
            const int32_t a = edges_.crossing(t.longEdge);
            const int32_t b = edges_.crossing(y < t.middle ? t.upperEdge : t.lowerEdge);
            fillSpan(line, std::max(std::min(a, b), 0), std::min(std::max(a, b), w), t.colour);
        }
    }
    return true;
}

// The quadrilaterals again, from an edge bank: quadrilateral i runs from (W, 0)
// down to (0, H); its left side is the edge to (x, y) above row y and the edge
// from there to (0, H) below, its right side the edge from (W - x, H - y) to
// (W, 0) above row H - y and the edge from (0, H) to that corner below. The
// edges of one kind sit together in the bank, so a row's 256 left and 256 right
// ends are worked out in a few vector loops before the row is painted.
bool GradientPainter::paintQuadrilateralsFromBank() {
    const int32_t w = work_.width(), h = work_.height();
    constexpr int32_t n = 256;
    edges_.clear();
    turnRows_.resize(2 * n);
    colours_.resize(n);
    int32_t* leftTurn = turnRows_.data();
    int32_t* rightTurn = turnRows_.data() + n;
    for (int32_t i = 0; i < n; ++i) {
        colours_[size_t(i)] = stepColour(i, 255);
        const int32_t y = MulDiv(i, h / 2, 255);
        leftTurn[i] = y;
        rightTurn[i] = h - y;
    }
    for (int32_t i = 0; i < n; ++i) {  // 0 .. n - 1: upper left
        const int32_t x = MulDiv(i, w / 2, 255), y = MulDiv(i, h / 2, 255);
        edges_.add({w, 0}, {x, y});
    }
    for (int32_t i = 0; i < n; ++i) {  // n .. 2n - 1: lower left
        const int32_t x = MulDiv(i, w / 2, 255), y = MulDiv(i, h / 2, 255);
        edges_.add({x, y}, {0, h});
    }
    for (int32_t i = 0; i < n; ++i) {  // 2n .. 3n - 1: upper right
        const int32_t x = MulDiv(i, w / 2, 255), y = MulDiv(i, h / 2, 255);
        edges_.add({w - x, h - y}, {w, 0});
    }
    for (int32_t i = 0; i < n; ++i) {  // 3n .. 4n - 1: lower right
        const int32_t x = MulDiv(i, w / 2, 255), y = MulDiv(i, h / 2, 255);
        edges_.add({0, h}, {w - x, h - y});
    }
    if (!edges_.start(0, h)) return false;
    int32_t ends[4 * n];
    band_.resize(n);
    Span* spans = band_.data();
    for (int32_t y = 0; y < h; ++y, edges_.step()) {
        edges_.crossings(0, 4 * n, ends);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t left = y < leftTurn[i] ? ends[i] : ends[n + i];
            const int32_t right = y < rightTurn[i] ? ends[2 * n + i] : ends[3 * n + i];
            spans[i] = {std::min(left, right), std::max(left, right)};
        }
        paintRowOfSteps(work_.row(y), w, n, colours_.data(), [&](int32_t i) { return spans[i]; });
    }
    return true;
}

void PaintGradient(Bitmap32& canvas, int style, PackageColour colour1, PackageColour colour2,
                   const Rect& r) {
    GradientPainter painter;
    painter.paint(canvas, style, colour1, colour2, r);
}

}  // namespace glimmora
