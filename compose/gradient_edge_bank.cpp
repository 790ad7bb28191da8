#include "compose/gradient_edge_bank.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "compose/gradient.h"
#include "compose/gradient_rows.h"
#include "core/integer_math.h"

namespace glimmora {

using gradient_rows::clipped;
using gradient_rows::fillSpan;
using gradient_rows::paintRowOfSteps;

namespace {

// Paints one row of nested steps from their spans (as paintRowOfSteps, the
// colour of the last step that covers a pixel, else the first step's colour)
// when every step that reaches into the row lies within the one before: then
// the row is, from left to right, each step's colour up to where the next one
// starts, the innermost step across, and each step's colour again from where
// the next one ends. False, with nothing painted, when some step is not inside
// the one before. runs holds 2n + 1 runs, rightRuns n + 1.
bool paintNestedRow(Pixel* line, int32_t width, int32_t n, const Pixel* colours, const Span* spans,
                    ColourRun* runs, ColourRun* rightRuns) {
    Span outer{0, width};  // pixels outside every step take the first colour
    Pixel outerColour = colours[0];
    size_t count = 0, rightCount = 0;
    bool nested = true;
    // Without branches: an empty step writes its runs where the next ones will go.
    for (int32_t i = 0; i < n; ++i) {
        const Span s = clipped(spans[i], width);
        const bool filled = s.left < s.right;
        nested &= !filled || (s.left >= outer.left && s.right <= outer.right);
        runs[count] = {s.left, outerColour};
        rightRuns[rightCount] = {outer.right, outerColour};
        count += filled;
        rightCount += filled;
        outer = filled ? s : outer;
        outerColour = filled ? colours[i] : outerColour;
    }
    if (!nested) return false;
    runs[count++] = {outer.right, outerColour};
    while (rightCount > 0) runs[count++] = rightRuns[--rightCount];
    fillRuns(line, 0, runs, count);
    return true;
}

// The runs of one row from wedges listed in the order the row meets them, when
// their spans join up from 0 to width; false when they do not. Without
// branches: a wedge that misses the row or leaves an empty span writes its run
// where the next one will go. Spans are not clipped: when they join up from 0
// to width, each lies inside the row.
template <typename Wedge>
bool wedgeRuns(std::span<const Wedge> wedges, const int32_t* __restrict ends, int32_t y,
               int32_t width, ColourRun* __restrict runs, size_t& count) {
    size_t n = 0;
    int32_t joined = 0;  // where the spans so far end
    bool inOrder = true;
    for (const Wedge& t : wedges) {
        const int32_t a = ends[t.longEdge];
        const int32_t b = ends[y < t.middle ? t.upperEdge : t.lowerEdge];
        const int32_t left = std::min(a, b), right = std::max(a, b);
        const bool filled = (uint32_t(y - t.top) < uint32_t(t.bottom - t.top)) & (left < right);
        inOrder &= !filled | (left == joined);
        runs[n] = {right, t.colour};
        n += filled;
        joined = filled ? right : joined;
    }
    count = n;
    return inOrder && joined == width;
}

constexpr int kNoSlot = INT32_MIN;  // an edge not yet given a slot

Point clampedPoint(Point p) {
    return {std::clamp(p.x, -kCoordinateLimit, kCoordinateLimit),
            std::clamp(p.y, -kCoordinateLimit, kCoordinateLimit)};
}

// Whether the edge bank would take a vertical or horizontal edge from a to b:
// its state must fit in 32 bits (see EdgeBank::start), so that a picture too
// large for the bank is painted by the general scan whichever edges it holds.
bool constantEdgeFits(Point a, Point b) {
    constexpr int64_t kLimit = int64_t(1) << 30;
    const int64_t dy = std::max<int64_t>(std::abs(int64_t(b.y) - a.y), 1);
    const int64_t numerator = (2 * int64_t(a.x) - 1) * dy;
    return 2 * dy < kLimit && std::abs(numerator) < kLimit;
}

}  // namespace

// The wedges again, all 1024 triangles scanned together row by row: a triangle
// crosses each of its rows on its long edge and on one of its two short edges,
// so its span is found without a general scan. Neighbouring wedges share their
// edge from the centre, which the bank steps once for both, and the edges along
// the area's border are vertical or horizontal, whose crossing never changes.
// The wedges of steps 0 to 254 tile the area (those of step 255 reach past the
// corners, over their neighbours), so a row above the centre meets them in one
// fixed order, and a row below it in another: such a row is painted as runs,
// one per wedge, and the last step's four wedges are painted over it. A row
// whose spans do not join up from 0 to W in that order is painted wedge by
// wedge, later over earlier. False when the picture is too large for the edge
// bank.
bool GradientEdgeBankPaths::paintWedges(Bitmap32& work, PackageColour colour1,
                                        PackageColour colour2) {
    const int32_t w = work.width(), h = work.height();
    const Point c{w / 2, h / 2};
    enum Side { kLeft, kRight, kTop, kBottom, kSides };  // in painting order within a step
    constexpr int32_t kPoints = 257;                     // per side: ends of the 256 wedges
    auto outlinePoint = [&](int side, int32_t k) -> Point {
        switch (side) {
            case kLeft:
                return {0, MulDiv(k, h, 255)};
            case kRight:
                return {w, h - MulDiv(k, h, 255)};
            case kTop:
                return {MulDiv(k, w, 255), 0};
            default:
                return {w - MulDiv(k, w, 255), h};
        }
    };
    edges_.clear();
    lowerEdges_.clear();
    triangles_.clear();
    constantEnds_.clear();
    rayEdges_.assign(size_t(kSides * kPoints), kNoSlot);
    bool fits = true;
    // Edges that cross rows above the centre go to one bank, those below it to
    // another, so each row steps only its half's edges. Until the banks' sizes
    // are known, the lower bank's slots are counted from kLowerSlot and those of
    // edges with a constant crossing are numbered -1, -2, ...
    constexpr int kLowerSlot = 1 << 24;
    auto edgeSlot = [&](Point a, Point b) {
        if (a.x != b.x && a.y != b.y) {
            if (std::max(a.y, b.y) <= c.y) return edges_.add(a, b);
            if (std::min(a.y, b.y) >= c.y) return kLowerSlot + lowerEdges_.add(a, b);
            fits = false;  // no edge of a wedge crosses the centre's row
            return 0;
        }
        a = clampedPoint(a);
        b = clampedPoint(b);
        if (!constantEdgeFits(a, b)) fits = false;
        // A vertical edge's first pixel to the right is x itself on every row.
        const auto known = std::find(constantEnds_.begin(), constantEnds_.end(), a.x);
        if (known != constantEnds_.end()) return -1 - int(known - constantEnds_.begin());
        constantEnds_.push_back(a.x);
        return -int(constantEnds_.size());
    };
    struct Corner {
        Point p;
        int32_t ray;  // index in rayEdges_; -1 for the centre
    };
    auto edgeBetween = [&](const Corner& a, const Corner& b) {
        const int32_t ray = a.ray >= 0 ? a.ray : b.ray;
        if (a.ray >= 0 && b.ray >= 0) return edgeSlot(a.p, b.p);
        int& slot = rayEdges_[size_t(ray)];
        if (slot == kNoSlot) slot = edgeSlot(a.p, b.p);
        return slot;
    };
    for (int32_t i = 0; i <= 255; ++i) {
        const Pixel colour = gradientStepColour(colour1, colour2, i, 255);
        for (int side = kLeft; side < kSides; ++side) {
            Corner v[3] = {{c, -1},
                           {outlinePoint(side, i), side * kPoints + i},
                           {outlinePoint(side, i + 1), side * kPoints + i + 1}};
            std::sort(v, v + 3, [](const Corner& l, const Corner& r) { return l.p.y < r.p.y; });
            triangles_.push_back({v[0].p.y, v[1].p.y, v[2].p.y, edgeBetween(v[0], v[2]),
                                  edgeBetween(v[0], v[1]), edgeBetween(v[1], v[2]), colour});
        }
    }
    // The banks refuse the same pictures as one bank of all the edges over all
    // rows would; the lower one then starts at the centre's row.
    if (!fits || !edges_.start(0, h) || !lowerEdges_.start(0, h) || !lowerEdges_.start(c.y, h))
        return false;
    const int upperSize = int(edges_.size()), lowerSize = int(lowerEdges_.size());
    for (Triangle& t : triangles_)
        for (int* slot : {&t.longEdge, &t.upperEdge, &t.lowerEdge}) {
            if (*slot < 0)
                *slot = upperSize + lowerSize - 1 - *slot;
            else if (*slot >= kLowerSlot)
                *slot = upperSize + *slot - kLowerSlot;
        }
    ends_.resize(size_t(upperSize + lowerSize) + constantEnds_.size());
    std::copy(constantEnds_.begin(), constantEnds_.end(), ends_.begin() + upperSize + lowerSize);

    // Left to right along a row above the centre: the left side's wedges upwards,
    // the top side's rightwards, the right side's downwards; below it the left
    // side's downwards, the bottom side's rightwards, the right side's upwards.
    constexpr int32_t kLastStep = 255;
    upperWedges_.clear();
    lowerWedges_.clear();
    auto addWedges = [&](std::vector<Triangle>& to, bool upper, int side, bool rising) {
        for (int32_t k = 0; k < kLastStep; ++k) {
            const int32_t i = rising ? k : kLastStep - 1 - k;
            const Triangle& t = triangles_[size_t(kSides * i + side)];
            if (upper ? t.top < c.y : t.bottom > c.y) to.push_back(t);
        }
    };
    addWedges(upperWedges_, true, kLeft, false);
    addWedges(upperWedges_, true, kTop, true);
    addWedges(upperWedges_, true, kRight, false);
    addWedges(lowerWedges_, false, kLeft, true);
    addWedges(lowerWedges_, false, kBottom, false);
    addWedges(lowerWedges_, false, kRight, true);
    runs_.resize(std::max(upperWedges_.size(), lowerWedges_.size()));

    const int32_t* ends = ends_.data();
    ColourRun* runs = runs_.data();
    auto paintWedge = [&](Pixel* line, int32_t y, const Triangle& t) {
        if (y < t.top || y >= t.bottom) return;
        const int32_t a = ends[t.longEdge];
        const int32_t b = ends[y < t.middle ? t.upperEdge : t.lowerEdge];
        fillSpan(line, std::max(std::min(a, b), 0), std::min(std::max(a, b), w), t.colour);
    };
    const std::span<const Triangle> lastStep(triangles_.data() + kSides * kLastStep, kSides);
    for (int32_t y = 0; y < h; ++y) {
        Pixel* line = work.row(y);
        EdgeBank& bank = y < c.y ? edges_ : lowerEdges_;
        bank.crossings(0, int(bank.size()), ends_.data() + (y < c.y ? 0 : upperSize));
        bank.step();
        const std::vector<Triangle>& all = y < c.y ? upperWedges_ : lowerWedges_;
        // The wedges that miss the row gather at the ends of the list.
        size_t first = 0, last = all.size();
        while (first < last && (y < all[first].top || y >= all[first].bottom)) ++first;
        while (last > first && (y < all[last - 1].top || y >= all[last - 1].bottom)) --last;
        const std::span<const Triangle> wedges(all.data() + first, last - first);
        size_t count = 0;
        const bool tiled = wedgeRuns(wedges, ends, y, w, runs, count);
        if (tiled) {
            fillRuns(line, 0, runs, count);
            for (const Triangle& t : lastStep) paintWedge(line, y, t);
        } else {
            for (const Triangle& t : triangles_) paintWedge(line, y, t);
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
bool GradientEdgeBankPaths::paintQuadrilaterals(Bitmap32& work, PackageColour colour1,
                                                PackageColour colour2) {
    const int32_t w = work.width(), h = work.height();
    constexpr int32_t n = 256;
    edges_.clear();
    turnRows_.resize(2 * n);
    colours_.resize(n);
    int32_t* leftTurn = turnRows_.data();
    int32_t* rightTurn = turnRows_.data() + n;
    for (int32_t i = 0; i < n; ++i) {
        colours_[size_t(i)] = gradientStepColour(colour1, colour2, i, 255);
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
    spans_.resize(n);
    Span* spans = spans_.data();
    runs_.resize(2 * n + 1);
    rightRuns_.resize(n + 1);
    ColourRun* runs = runs_.data();
    ColourRun* rightRuns = rightRuns_.data();
    for (int32_t y = 0; y < h; ++y, edges_.step()) {
        edges_.crossings(0, 4 * n, ends);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t left = y < leftTurn[i] ? ends[i] : ends[n + i];
            const int32_t right = y < rightTurn[i] ? ends[2 * n + i] : ends[3 * n + i];
            spans[i] = {std::min(left, right), std::max(left, right)};
        }
        if (!paintNestedRow(work.row(y), w, n, colours_.data(), spans, runs, rightRuns))
            paintRowOfSteps(work.row(y), w, n, colours_.data(),
                            [&](int32_t i) { return spans[i]; });
    }
    return true;
}

}  // namespace glimmora
