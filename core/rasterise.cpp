#include "core/rasterise.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/integer_math.h"

namespace glimmora {

namespace {

int32_t clampCoordinate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

Rect normalised(const Rect& r) {
    Rect n{clampCoordinate(r.left), clampCoordinate(r.top), clampCoordinate(r.right),
           clampCoordinate(r.bottom)};
    if (n.left > n.right) std::swap(n.left, n.right);
    if (n.top > n.bottom) std::swap(n.top, n.bottom);
    return n;
}

}  // namespace

// --- Rounded rectangles and ellipses -----------------------------------------

RoundRectRows::RoundRectRows(const Rect& box, int32_t ellipseWidth, int32_t ellipseHeight)
    : box_(normalised(box)) {
    ew_ = std::clamp(ellipseWidth, 0, box_.width());
    eh_ = std::clamp(ellipseHeight, 0, box_.height());
    // A corner ellipse without width or height leaves square corners.
    if (ew_ == 0 || eh_ == 0) ew_ = eh_ = 0;
}

Span RoundRectRows::row(int32_t y) const {
    if (y < box_.top || y >= box_.bottom) return {};
    if (ew_ == 0) return {box_.left, box_.right};
    // Work in doubled coordinates, where pixel centres (2x + 1) and the corner
    // ellipses' centres and radii (ew, eh) are all integers, so the test is exact.
    const int64_t yc = 2 * int64_t(y) + 1;
    const int64_t topCentre = 2 * int64_t(box_.top) + eh_;
    const int64_t bottomCentre = 2 * int64_t(box_.bottom) - eh_;
    int64_t dy;
    if (yc < topCentre)
        dy = topCentre - yc;
    else if (yc > bottomCentre)
        dy = yc - bottomCentre;
    else
        return {box_.left, box_.right};
    // The largest reach d (doubled) from a corner centre with (d/ew)^2 + (dy/eh)^2 <= 1,
    // i.e. d^2 eh^2 <= ew^2 (eh^2 - dy^2).
    // eh^2 - dy^2 is exact in 64 bits, so the floating-point reach is off by far
    // less than 1e-6; only a reach that close to an integer needs the exact test.
    const int64_t spare = int64_t(eh_) * eh_ - dy * dy;
    const double reach = double(ew_) * std::sqrt(double(spare)) / double(eh_);
    int64_t d = int64_t(reach);
    if (reach - double(d) < 1e-6 || double(d + 1) - reach < 1e-6) {
        using Wide = __int128;
        const Wide ew = ew_, eh = eh_;
        const Wide limit = ew * ew * Wide(spare);
        while (Wide(d + 1) * (d + 1) * eh * eh <= limit) ++d;
        while (d > 0 && Wide(d) * d * eh * eh > limit) --d;
    }
    // Pixel centres from leftCentre - d to rightCentre + d.
    const int64_t leftCentre = 2 * int64_t(box_.left) + ew_;
    const int64_t rightCentre = 2 * int64_t(box_.right) - ew_;
    const int64_t from = -floorDiv(-(leftCentre - d - 1), 2);  // ceil
    const int64_t to = floorDiv(rightCentre + d - 1, 2) + 1;
    if (to <= from) return {};
    return {int32_t(from), int32_t(to)};
}

// --- Polygons ----------------------------------------------------------------

void PolygonRasteriser::setPolygon(std::span<const Point> points) {
    edges_.clear();
    top_ = bottom_ = 0;
    monotone_ = false;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        Point a{clampCoordinate(points[i].x), clampCoordinate(points[i].y)};
        Point b{clampCoordinate(points[(i + 1) % n].x), clampCoordinate(points[(i + 1) % n].y)};
        if (a.y == b.y) continue;  // horizontal edges cross no row centre
        int32_t winding = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        edges_.push_back({a.y, b.y, winding, a.x, a.y, int64_t(b.x) - a.x, int64_t(b.y) - a.y});
    }
    if (edges_.empty()) return;
    // Direction changes around the outline (edges_ is still in outline order): two
    // means one downward and one upward chain, so no row is crossed more than twice.
    int changes = 0;
    for (size_t i = 0; i < edges_.size(); ++i)
        if (edges_[i].winding != edges_[(i + 1) % edges_.size()].winding) ++changes;
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& l, const Edge& r) { return l.top < r.top; });
    monotone_ = changes == 2;
    if (monotone_) {
        downChain_.clear();
        upChain_.clear();
        for (const Edge& e : edges_) (e.winding > 0 ? downChain_ : upChain_).push_back(e);
    }
    top_ = edges_.front().top;
    bottom_ = top_;
    for (const Edge& e : edges_) bottom_ = std::max(bottom_, e.bottom);
}

void PolygonRasteriser::startRow(int32_t) {
    // rowSpans activates every edge whose top is at or above the first row, starting
    // it at that row, and skips the edges that have already ended; the chains do the same.
    active_.clear();
    nextEdge_ = 0;
}

// The crossing of an edge with the row centre y + 0.5, as the first pixel to its
// right: ceil(xc - 0.5), where xc - 0.5 = ((2 x0 - 1) dy + (2 (y - y0) + 1) dx) / (2 dy).
// Kept as quotient and remainder, so the next row is a few additions away.
PolygonRasteriser::Active PolygonRasteriser::startEdge(const Edge& e, int32_t y) {
    const int64_t denominator = 2 * e.dy;
    const int64_t numerator = (2 * e.x0 - 1) * e.dy + (2 * (int64_t(y) - e.y0) + 1) * e.dx;
    Active a;
    a.denominator = denominator;
    a.quotient = floorDiv(numerator, denominator);
    a.remainder = numerator - a.quotient * denominator;
    a.stepQuotient = floorDiv(2 * e.dx, denominator);
    a.stepRemainder = 2 * e.dx - a.stepQuotient * denominator;
    a.bottom = e.bottom;
    a.winding = e.winding;
    return a;
}

bool PolygonRasteriser::rowSpans(int32_t y, int32_t clipLeft, int32_t clipRight) {
    // Activate the edges that reach this row.
    while (nextEdge_ < edges_.size() && edges_[nextEdge_].top <= y) {
        const Edge& e = edges_[nextEdge_++];
        if (e.bottom <= y) continue;
        active_.push_back(startEdge(e, y));
    }
    // Drop finished edges, collect this row's crossings and step the rest on.
    crossings_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        Active a = active_[i];
        if (a.bottom <= y) continue;
        crossings_.push_back({crossingOf(a), a.winding});
        stepOn(a);
        active_[kept++] = a;
    }
    active_.resize(kept);
    rowSpans_.clear();
    if (crossings_.size() < 2) return false;
    if (crossings_.size() == 2) {
        // The common case (every row of a convex outline): a closed outline crosses a
        // row as often upwards as downwards, so two crossings bound one span.
        const int64_t left =
            std::max<int64_t>(std::min(crossings_[0].x, crossings_[1].x), clipLeft);
        const int64_t right =
            std::min<int64_t>(std::max(crossings_[0].x, crossings_[1].x), clipRight);
        if (left >= right) return false;
        rowSpans_.push_back({int32_t(left), int32_t(right)});
        return true;
    }
    // Few crossings per row: insertion sort.
    for (size_t i = 1; i < crossings_.size(); ++i) {
        const Crossing c = crossings_[i];
        size_t j = i;
        while (j > 0 && crossings_[j - 1].x > c.x) {
            crossings_[j] = crossings_[j - 1];
            --j;
        }
        crossings_[j] = c;
    }
    int32_t winding = 0;
    int64_t start = 0;
    for (const Crossing& c : crossings_) {
        const int32_t before = winding;
        winding += c.winding;
        if (before == 0 && winding != 0) {
            start = c.x;
        } else if (before != 0 && winding == 0) {
            const int64_t left = std::max<int64_t>(start, clipLeft);
            const int64_t right = std::min<int64_t>(c.x, clipRight);
            if (left >= right) continue;
            if (!rowSpans_.empty() && rowSpans_.back().right >= left)
                rowSpans_.back().right = int32_t(std::max<int64_t>(rowSpans_.back().right, right));
            else
                rowSpans_.push_back({int32_t(left), int32_t(right)});
        }
    }
    return !rowSpans_.empty();
}

// --- Edge banks ----------------------------------------------------------------

void EdgeBank::clear() {
    for (auto* v : {&top_, &bottom_}) v->clear();
    for (auto* v : {&x0_, &y0_, &dx_, &dy_}) v->clear();
}

int EdgeBank::add(Point a, Point b) {
    a = {clampCoordinate(a.x), clampCoordinate(a.y)};
    b = {clampCoordinate(b.x), clampCoordinate(b.y)};
    if (a.y > b.y) std::swap(a, b);
    top_.push_back(a.y);
    bottom_.push_back(b.y);
    x0_.push_back(a.x);
    y0_.push_back(a.y);
    dx_.push_back(int64_t(b.x) - a.x);
    dy_.push_back(int64_t(b.y) - a.y);
    return int(top_.size() - 1);
}

bool EdgeBank::start(int32_t y0, int32_t y1) {
    const size_t n = top_.size();
    for (auto* v : {&quotient_, &remainder_, &denominator_, &stepQuotient_, &stepRemainder_})
        v->resize(n);
    constexpr int64_t kLimit = int64_t(1) << 30;
    for (size_t i = 0; i < n; ++i) {
        // Horizontal edges never cross a row; any line stands in for their state.
        const int64_t dy = dy_[i] == 0 ? 1 : dy_[i];
        const int64_t dx = dy_[i] == 0 ? 0 : dx_[i];
        const int64_t denominator = 2 * dy;
        auto numeratorAt = [&](int64_t y) {
            return (2 * x0_[i] - 1) * dy + (2 * (y - y0_[i]) + 1) * dx;
        };
        const int64_t first = numeratorAt(y0), last = numeratorAt(std::max(y0, y1));
        if (denominator >= kLimit || std::abs(first) >= kLimit || std::abs(last) >= kLimit ||
            std::abs(2 * dx) >= kLimit)
            return false;
        const int64_t quotient = floorDiv(first, denominator);
        const int64_t stepQuotient = floorDiv(2 * dx, denominator);
        quotient_[i] = int32_t(quotient);
        remainder_[i] = int32_t(first - quotient * denominator);
        denominator_[i] = int32_t(denominator);
        stepQuotient_[i] = int32_t(stepQuotient);
        stepRemainder_[i] = int32_t(2 * dx - stepQuotient * denominator);
    }
    return true;
}

void EdgeBank::step() {
    const size_t n = quotient_.size();
    int32_t* __restrict quotient = quotient_.data();
    int32_t* __restrict remainder = remainder_.data();
    const int32_t* __restrict denominator = denominator_.data();
    const int32_t* __restrict stepQuotient = stepQuotient_.data();
    const int32_t* __restrict stepRemainder = stepRemainder_.data();
    for (size_t i = 0; i < n; ++i) {
        const int32_t r = remainder[i] + stepRemainder[i];
        const int32_t carry = r >= denominator[i] ? 1 : 0;
        remainder[i] = r - (carry ? denominator[i] : 0);
        quotient[i] += stepQuotient[i] + carry;
    }
}

}  // namespace glimmora
